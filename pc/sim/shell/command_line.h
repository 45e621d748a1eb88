// A command line taken apart as DOS's interpreter takes it. Words are separated by
// blanks, tabs, commas, semicolons and equals signs; the command's name also ends at a
// "/" (TALKKEY/U is TALKKEY with "/U"). What follows the name is the program's command
// tail byte for byte, as typed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sim::command {

bool IsSeparator(char c);
// The text without the separators it begins with.
std::string_view SkipSeparators(std::string_view text);
// The first word of a text, after the separators it begins with.
std::string_view FirstWord(std::string_view text);
// What follows a word taken from the text (`word` a view into `text`).
std::string_view After(std::string_view text, std::string_view word);
// The words of a text: a batch file's parameters, FOR's set.
std::vector<std::string> Words(std::string_view text);

struct CommandWord {
  std::string name;  // as typed
  std::string tail;  // everything after the name
};
// The command's name and the rest of the line, the separators before the name skipped.
CommandWord SplitCommand(std::string_view line);

}  // namespace sim::command
