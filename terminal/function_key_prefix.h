// Ctrl+F then a digit as a function key, for terminals that keep function keys for
// themselves (F1 for their help, F10 for their menu): Ctrl+F 1 to Ctrl+F 9 are F1 to
// F9 and Ctrl+F 0 is F10. The digit may come as late as it likes, so nobody is hurried;
// Ctrl+F then any other key types both as they are, and Ctrl+F twice is Ctrl+F. Esc
// keeps its own meaning and waits for nothing more than the rest of a key's sequence.
#pragma once

#include <string_view>

#include "terminal/key_table.h"

namespace host {

inline constexpr std::string_view kFunctionKeyPrefix = "\x06";

// The programs' --help tells it in these words.
inline constexpr std::string_view kFunctionKeyPrefixHelp =
    "Where the terminal keeps a function key for itself, Ctrl+F then a digit is that key:\n"
    "Ctrl+F 1 to Ctrl+F 9 are F1 to F9, Ctrl+F 0 is F10; the digit may come any time.\n";

void AddFunctionKeyPrefix(KeyTable& table);

}  // namespace host
