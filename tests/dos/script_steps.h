// A key script (key_script.h) as the host's sessions follow it, on the simulated PC and
// on FreeDOS: compiled from its file, read back step by step, and a wait's check of
// the text page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/dos/key_script.h"

namespace keyscript {

struct Step {
  Kind kind;
  std::string_view data;  // within the compiled steps
  uint16_t word;          // the data's first two bytes (a key word, a count), 0 without
};

// The compiled steps of a script file, in at most `room` bytes; throws
// std::invalid_argument that names the file, and the line that is no step.
std::vector<uint8_t> CompileFile(const std::string& name, size_t room);

std::vector<Step> Steps(std::span<const uint8_t> compiled);

// Whether a text page (character and attribute of each cell) shows the text.
bool PageShows(std::span<const uint8_t> page, std::string_view text);

}  // namespace keyscript
