#include "tests/dos/script_steps.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace keyscript {

std::vector<uint8_t> CompileFile(const std::string& name, size_t room) {
  std::ifstream file(name, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<uint8_t> steps(room);
  Compiled compiled = Compile(text, steps);
  if (text.empty() || compiled.badLine != 0) {
    throw std::invalid_argument(name + ": no script, or line " + std::to_string(compiled.badLine) + " is not a step");
  }
  steps.resize(compiled.length);
  return steps;
}

std::vector<Step> Steps(std::span<const uint8_t> compiled) {
  std::vector<Step> steps;
  for (size_t at = 0; at < compiled.size(); at += kStepHeader + compiled[at + 1]) {
    std::span<const uint8_t> data = compiled.subspan(at + kStepHeader, compiled[at + 1]);
    auto word = static_cast<uint16_t>(data.size() < 2 ? 0 : data[0] | data[1] << 8);
    steps.push_back({static_cast<Kind>(compiled[at]), {reinterpret_cast<const char*>(data.data()), data.size()}, word});
  }
  return steps;
}

bool PageShows(std::span<const uint8_t> page, std::string_view text) {
  std::string characters;
  for (size_t i = 0; i < page.size(); i += 2) characters.push_back(static_cast<char>(page[i]));
  return characters.find(text) != std::string::npos;
}

}  // namespace keyscript
