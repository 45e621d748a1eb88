// IF, a batch file's test, then a command that runs when it holds:
//   IF [NOT] ERRORLEVEL n COMMAND   the last program's exit code was n or more
//   IF [NOT] EXIST NAME COMMAND     a file of that name is there (wild cards allowed)
//   IF [NOT] TEXT1==TEXT2 COMMAND   the two texts are the same, case and all
#include <optional>

#include "pc/dos.h"
#include "pc/sim/shell/command_line.h"
#include "pc/sim/shell/shell.h"

namespace sim::command {
namespace {

std::optional<int> Number(std::string_view word) {
  if (word.empty() || word.size() > 5 || word.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  return std::stoi(std::string(word));
}

// Whether the test at the start of `rest` holds, and `rest` moved past it; none for a
// test DOS cannot read.
std::optional<bool> Test(const Shell& shell, std::string_view& rest) {
  std::string_view word = FirstWord(rest);
  std::string upper = Capitals(std::string(word));
  if (upper == "ERRORLEVEL" || upper == "EXIST") {
    rest = After(rest, word);
    std::string_view operand = FirstWord(rest);
    rest = After(rest, operand);
    if (upper == "EXIST") return !operand.empty() && dos::FindFirst(operand, 0).Ok();
    std::optional<int> level = Number(operand);
    if (!level) return std::nullopt;
    return shell.errorLevel >= *level;
  }
  size_t equals = rest.find("==");
  if (equals == std::string_view::npos) return std::nullopt;
  std::string left = Trim(rest.substr(0, equals));
  std::string_view after = SkipBlanks(rest.substr(equals + 2));
  std::string_view right = after.substr(0, after.find_first_of(" \t"));
  rest = After(after, right);
  if (left.empty() || right.empty() || left.find_first_of(" \t") != std::string::npos) return std::nullopt;
  return left == right;
}

}  // namespace

void If(Shell& shell, const std::string& arguments) {
  std::string_view rest = SkipSeparators(arguments);
  std::string_view first = FirstWord(rest);
  bool negated = Capitals(std::string(first)) == "NOT";
  if (negated) rest = SkipSeparators(After(rest, first));
  std::optional<bool> holds = Test(shell, rest);
  if (!holds || Trim(rest).empty()) return PrintError(kSyntaxError);
  if (*holds != negated) RunLine(shell, rest);
}

}  // namespace sim::command
