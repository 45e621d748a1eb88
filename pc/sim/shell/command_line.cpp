#include "pc/sim/shell/command_line.h"

#include <algorithm>

namespace sim::command {
namespace {

constexpr std::string_view kSeparators = " \t,;=";

}  // namespace

bool IsSeparator(char c) { return kSeparators.find(c) != std::string_view::npos; }

std::string_view SkipSeparators(std::string_view text) {
  size_t from = text.find_first_not_of(kSeparators);
  return from == std::string_view::npos ? std::string_view{} : text.substr(from);
}

std::string_view FirstWord(std::string_view text) {
  text = SkipSeparators(text);
  return text.substr(0, text.find_first_of(kSeparators));
}

std::string_view After(std::string_view text, std::string_view word) {
  return text.substr(static_cast<size_t>(word.data() - text.data()) + word.size());
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  for (std::string_view word = FirstWord(text); !word.empty(); word = FirstWord(text)) {
    words.emplace_back(word);
    text = After(text, word);
  }
  return words;
}

CommandWord SplitCommand(std::string_view line) {
  line = SkipSeparators(line);
  size_t end = std::min(line.find_first_of(" \t,;=/"), line.size());
  return {std::string(line.substr(0, end)), std::string(line.substr(end))};
}

}  // namespace sim::command
