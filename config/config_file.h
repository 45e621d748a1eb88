// The configuration file: 59 lines, CR LF after each, the contract with the chat
// program that reads it.
#pragma once

#include <cstdint>
#include <string_view>

#include "config/chat_config.h"

// Which group of newer fields loading had to fill with defaults because the file came
// from an older layout: 0 none, 1 to 4 the group (the chat parameters page marks them).
using DefaultsFilled = int16_t;

// Loads the file, or takes the defaults when it cannot be opened (an empty path or one
// longer than 64 characters included), then repairs what an older file lacks. Never
// fails; other programs may go on reading and writing the file meanwhile.
void LoadConfig(std::string_view configPath, ChatConfig& config, DefaultsFilled& defaultsFilled);

// Writes the whole file under a temporary name beside it and only then puts it in the
// old one's place; false when it could not be written, and then the old file is still
// there byte for byte and no temporary file is left behind.
bool SaveConfig(std::string_view configPath, const ChatConfig& config);

// The line primitives that loading and saving use, on a DOS file handle. A line is
// read up to its CR, or 80 bytes when no CR comes sooner, and the byte after the CR is
// passed over; a read past the end gives an empty line. Writing adds CR LF and is true
// only when every byte went to the disk.
ConfigText ReadConfigLine(uint16_t handle);
bool WriteConfigLine(uint16_t handle, std::string_view text);

// The numeric value of a line: blanks skipped, "&" and one character for hexadecimal,
// an optional minus, digits up to the first other character, the low 16 bits kept.
int16_t NumericValue(std::string_view line);
// Whether NumericValue gives the line's whole number: false when only its low 16 bits
// are kept (70000, which reads as 4464).
bool NumericValueFits(std::string_view line);
