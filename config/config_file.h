// The configuration file: 59 lines, CR LF after each, the contract with the chat
// program that reads it.
#pragma once

#include <cstdint>
#include <string_view>

#include "config/chat_config.h"

// Which group of newer fields loading had to fill with defaults because the file came
// from an older layout: 0 none, 1 to 4 the group (the chat parameters page marks them).
using DefaultsFilled = int16_t;

// Loads the file, or takes the defaults when it cannot be opened, then repairs what
// an older file lacks. Never fails.
void LoadConfig(std::string_view configPath, ChatConfig& config, DefaultsFilled& defaultsFilled);

// Writes the whole file; false when it could not be written, and then the old file is
// still there as it was.
bool SaveConfig(std::string_view configPath, const ChatConfig& config);

// The line primitives that loading and saving use, on a DOS file handle.
ConfigText ReadConfigLine(uint16_t handle);
bool WriteConfigLine(uint16_t handle, std::string_view text);

// The numeric value of a line: blanks skipped, "&" and one character for hexadecimal,
// an optional minus, digits up to the first other character, the low 16 bits kept.
int16_t NumericValue(std::string_view line);
