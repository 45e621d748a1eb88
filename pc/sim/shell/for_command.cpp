// FOR %V IN (SET) DO COMMAND: the command once for each word of the set, with %V
// standing for the word; a word with wild cards stands for the names of the files it
// matches. In a batch file the variable is written %%V, which reaches FOR as %V. FOR
// ends early when its command takes the batch file elsewhere (GOTO, another batch
// file), and cannot hold another FOR.
#include <vector>

#include "pc/dos.h"
#include "pc/sim/shell/command_line.h"
#include "pc/sim/shell/shell.h"

namespace sim::command {
namespace {

struct Loop {
  std::string variable;  // "%V"
  std::vector<std::string> set;
  std::string command;
};

// The names of the files a pattern matches, with the pattern's drive and directory.
std::vector<std::string> FileNames(const std::string& pattern) {
  std::string folder(FolderOf(pattern));
  std::vector<std::string> names;
  for (dos::Result found = dos::FindFirst(pattern, 0); found.Ok(); found = dos::FindNext()) names.push_back(folder + FoundName());
  return names;
}

std::optional<Loop> Parse(std::string_view rest) {
  rest = SkipSeparators(rest);
  if (rest.size() < 2 || rest[0] != '%' || IsSeparator(rest[1])) return std::nullopt;
  Loop loop;
  loop.variable = rest.substr(0, 2);
  rest = rest.substr(2);
  std::string_view in = FirstWord(rest);
  if (Capitals(std::string(in)) != "IN") return std::nullopt;
  rest = SkipSeparators(After(rest, in));
  size_t close = rest.find(')');
  if (!rest.starts_with('(') || close == std::string_view::npos) return std::nullopt;
  for (const std::string& word : Words(rest.substr(1, close - 1))) {
    if (word.find_first_of("*?") == std::string::npos) {
      loop.set.push_back(word);
    } else {
      std::vector<std::string> names = FileNames(word);
      loop.set.insert(loop.set.end(), names.begin(), names.end());
    }
  }
  rest = rest.substr(close + 1);
  std::string_view keyword = FirstWord(rest);
  if (Capitals(std::string(keyword)) != "DO") return std::nullopt;
  loop.command = SkipSeparators(After(rest, keyword));
  if (loop.command.empty()) return std::nullopt;
  return loop;
}

std::string Substituted(std::string command, const std::string& variable, const std::string& value) {
  for (size_t at = command.find(variable); at != std::string::npos; at = command.find(variable, at + value.size()))
    command.replace(at, variable.size(), value);
  return command;
}

}  // namespace

void For(Shell& shell, const std::string& arguments) {
  if (shell.inFor) return PrintError("FOR cannot be nested\r\n");
  std::optional<Loop> loop = Parse(arguments);
  if (!loop) return PrintError(kSyntaxError);
  // Also when a Ctrl-C ends the loop.
  struct InFor {
    Shell& shell;
    explicit InFor(Shell& s) : shell(s) { shell.inFor = true; }
    ~InFor() { shell.inFor = false; }
  } inFor(shell);
  uint32_t jumps = shell.jumps;
  for (const std::string& value : loop->set) {
    std::string line = Substituted(loop->command, loop->variable, value);
    ShowCommand(shell, line);
    RunLine(shell, line);
    if (shell.jumps != jumps || shell.exiting) break;
  }
}

}  // namespace sim::command
