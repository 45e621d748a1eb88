// A command line run: its redirections taken out, and each of its commands a built-in
// command from the table, a change of drive, or the program or batch file it names.
#include "pc/sim/dos/dos.h"
#include "pc/sim/shell/command_line.h"
#include "pc/sim/shell/external_command.h"
#include "pc/sim/shell/redirections.h"
#include "pc/sim/shell/shell.h"

namespace sim::command {
namespace {

struct Builtin {
  std::string_view name;
  void (*run)(Shell& shell, const std::string& arguments);
  // The command takes the rest of its line as it stands, from the character after its
  // name; the others get it without the blanks around it.
  bool raw = false;
};

constexpr Builtin kBuiltins[] = {
    {"CALL", Call, true},
    {"CD", ChangeDirectory},
    {"CHDIR", ChangeDirectory},
    {"CLS", ClearScreen},
    {"DIR", Dir},
    {"ECHO", Echo, true},
    {"EXIT", Exit},
    {"FOR", For, true},
    {"GOTO", GoTo},
    {"IF", If, true},
    {"LH", LoadHigh, true},
    {"LOADHIGH", LoadHigh, true},
    {"MEM", Mem},
    {"PATH", Path, true},
    {"PAUSE", Pause},
    {"PROMPT", Prompt, true},
    {"REM", [](Shell&, const std::string&) {}},
    {"SET", Set, true},
    {"SHIFT", Shift},
    {"TYPE", Type},
    {"VER", Ver},
};

// A built-in command, also when what follows it begins without a separator, as in
// "CD..", "CD\" and "ECHO." True when the name was one.
bool RunBuiltin(Shell& shell, const CommandWord& command) {
  std::string upper = Capitals(command.name);
  for (const Builtin& builtin : kBuiltins) {
    if (!upper.starts_with(builtin.name)) continue;
    std::string attached = command.name.substr(builtin.name.size());
    if (!attached.empty() && attached[0] != '.' && attached[0] != '\\') continue;
    std::string rest = attached + command.tail;
    builtin.run(shell, builtin.raw ? rest : Trim(SkipSeparators(rest)));
    return true;
  }
  return false;
}

}  // namespace

void RunLine(Shell& shell, std::string_view line, bool call) {
  line = SkipSeparators(line);
  if (line.starts_with('@')) line = SkipSeparators(line.substr(1));
  if (line.empty()) return;
  Machine::Current().dos().NoteCommand(std::string(line));
  std::optional<RedirectedLine> redirected = TakeRedirections(line);
  if (!redirected) return PrintError(kSyntaxError);
  RunRedirected(shell, *redirected, call);
}

void RunCommand(Shell& shell, std::string_view line, bool call) {
  if (SkipSeparators(line).empty()) return;
  CommandWord command = SplitCommand(line);
  if (RunBuiltin(shell, command)) return;
  if (command.name.size() == 2 && command.name[1] == ':') {
    if (Capital(command.name[0]) != 'C') PrintError(kNoSuchDrive);
    return;
  }
  RunExternal(shell, command.name, command.tail, call);
}

}  // namespace sim::command
