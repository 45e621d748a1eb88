// The command interpreter that DOS starts as C:\COMMAND.COM. Given "/C" and a command
// line it runs that one line and ends. Otherwise it offers its prompt and runs the
// lines typed there until EXIT; with "/P", as the primary shell, it first runs
// AUTOEXEC.BAT from the root of drive C:. A line is a built-in command (CD, CLS, DIR,
// ECHO, EXIT, MEM, REM, SET, TYPE), or a program or batch file, looked for in the
// current directory and then along PATH; anything else gets DOS's own complaint.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/sim/shell/line_editor.h"
#include "pc/sim/shell/shell.h"
#include "pc/sim/dos/dos.h"

namespace sim {
namespace {

using command::kNoSuchDrive;
using command::Print;
using command::Shell;
using command::Trim;

constexpr int kBatchDepth = 4;

std::vector<std::string> ReadEnvironment(uint16_t environment) {
  std::vector<std::string> variables;
  for (uint16_t at = 0; at < 0x8000 && pc::PeekByte({environment, at}) != 0; ++at) {
    std::string variable;
    for (uint8_t c; (c = pc::PeekByte({environment, at})) != 0; ++at) variable.push_back(static_cast<char>(c));
    variables.push_back(variable);
  }
  return variables;
}

// SET NAME=value changes the interpreter's own environment in place, as far as its
// block has room; SET alone lists it.
void Set(Shell&, const std::string& assignment) {
  uint16_t environment = command::EnvironmentSegment();
  if (environment == 0) return Print("Out of environment space\r\n");
  std::vector<std::string> variables = ReadEnvironment(environment);
  if (assignment.empty()) {
    for (const std::string& variable : variables) Print(variable + "\r\n");
    return;
  }
  size_t equals = assignment.find('=');
  if (equals == std::string::npos) return Print("Syntax error\r\n");
  std::string name = Capitals(Trim(assignment.substr(0, equals)));
  std::string value = assignment.substr(equals + 1);
  std::erase_if(variables, [&name](const std::string& v) { return v.starts_with(name + "="); });
  if (!value.empty()) variables.push_back(name + "=" + value);
  std::string block;
  for (const std::string& variable : variables) block += variable + '\0';
  block += '\0';
  size_t room = pc::PeekWord({static_cast<uint16_t>(environment - 1), 3}) * 16u;
  if (block.size() > room) return Print("Out of environment space\r\n");
  pc::WriteFar({environment, 0}, {reinterpret_cast<const uint8_t*>(block.data()), block.size()});
}

struct Builtin {
  std::string_view name;
  void (*run)(Shell& shell, const std::string& arguments);
};

constexpr Builtin kBuiltins[] = {
    {"CD", command::ChangeDirectory},
    {"CHDIR", command::ChangeDirectory},
    {"CLS", command::ClearScreen},
    {"DIR", command::Dir},
    {"ECHO", command::Echo},
    {"EXIT", command::Exit},
    {"MEM", command::Mem},
    {"REM", [](Shell&, const std::string&) {}},
    {"SET", Set},
    {"TYPE", command::Type},
};

// A built-in command, also when its arguments follow it without a blank, as in "CD.."
// "CD\", "DIR/W" and "ECHO." True when the word was one.
bool RunBuiltin(Shell& shell, const std::string& word, const std::string& rest) {
  std::string upper = Capitals(word);
  for (const Builtin& builtin : kBuiltins) {
    if (!upper.starts_with(builtin.name)) continue;
    std::string attached = word.substr(builtin.name.size());
    if (!attached.empty() && attached.find_first_of("\\./") != 0) continue;
    builtin.run(shell, Trim(attached.empty() ? rest : attached + " " + rest));
    return true;
  }
  return false;
}

bool RunBatch(Shell& shell, const std::string& name, int depth);

// Where a command is looked for: a name with a directory or drive only there, any other
// in the current directory and then along PATH.
std::vector<std::string> Directories(const std::string& word) {
  if (word.find_first_of("\\/:") != std::string::npos) return {""};
  std::vector<std::string> directories = {""};
  for (const std::string& variable : ReadEnvironment(command::EnvironmentSegment())) {
    if (!variable.starts_with("PATH=")) continue;
    std::string path = variable.substr(5);
    for (size_t start = 0; start < path.size();) {
      size_t end = std::min(path.find(';', start), path.size());
      std::string directory = Trim(path.substr(start, end - start));
      if (!directory.empty()) directories.push_back(directory.ends_with('\\') ? directory : directory + '\\');
      start = end + 1;
    }
  }
  return directories;
}

// Runs the program or batch file a command names: with an extension that file, without
// one the first of NAME.COM, NAME.EXE and NAME.BAT. False when there is none.
bool RunFound(Shell& shell, const std::string& word, const std::string& arguments, int depth) {
  bool extension = word.find('.', word.find_last_of("\\/:") + 1) != std::string::npos;
  std::vector<std::string> names = extension ? std::vector<std::string>{word}
                                             : std::vector<std::string>{word + ".COM", word + ".EXE", word + ".BAT"};
  for (const std::string& directory : Directories(word)) {
    for (const std::string& name : names) {
      std::string path = directory + name;
      if (name.ends_with(".BAT") ? RunBatch(shell, path, depth) : dos::Exec(path, arguments).Ok()) return true;
    }
  }
  return false;
}

void RunLine(Shell& shell, const std::string& raw, int depth) {
  std::string line = Trim(raw);
  if (!line.empty() && line[0] == '@') line = Trim(line.substr(1));
  if (line.empty()) return;
  Machine::Current().dos().NoteCommand(line);
  size_t space = line.find_first_of(" \t");
  std::string rest = space == std::string::npos ? std::string() : Trim(line.substr(space + 1));
  if (RunBuiltin(shell, line.substr(0, space), rest)) return;
  std::string word = Capitals(line.substr(0, space));
  if (word.size() == 2 && word[1] == ':') {
    if (word[0] != 'C') Print(kNoSuchDrive);
    return;
  }
  if (!RunFound(shell, word, rest.empty() ? rest : " " + rest, depth)) Print("Bad command or file name\r\n");
}

// Runs the batch file's lines, each shown after the prompt first while ECHO is on (but
// for a line that begins with "@"); its ECHO OFF holds until its end.
bool RunBatch(Shell& shell, const std::string& name, int depth) {
  if (depth >= kBatchDepth) return true;
  dos::Result opened = dos::OpenFile(name, dos::Access::kRead, dos::Sharing::kDenyWrite);
  if (!opened.Ok()) return false;
  auto handle = static_cast<uint16_t>(opened.value);
  std::string text;
  std::array<uint8_t, 512> chunk;
  while (true) {
    dos::Result got = dos::ReadFile(handle, chunk);
    if (!got.Ok() || got.value == 0) break;
    text.append(reinterpret_cast<const char*>(chunk.data()), got.value);
  }
  dos::CloseFile(handle);
  bool echo = shell.echo;
  size_t start = 0;
  while (start < text.size() && !shell.exiting) {
    size_t end = text.find_first_of("\r\n\x1A", start);
    std::string line = text.substr(start, end - start);
    if (shell.echo && !Trim(line).empty() && Trim(line)[0] != '@') Print("\r\n" + command::Prompt() + Trim(line) + "\r\n");
    RunLine(shell, line, depth + 1);
    if (end == std::string::npos || text[end] == '\x1A') break;
    start = end + 1;
  }
  shell.echo = echo;
  return true;
}

// Ctrl-C while the interpreter is itself the current process gives up what it was doing
// and starts afresh at its prompt, leaving behind whatever ran above it; a Ctrl-C in a
// program it started ends that program.
struct GiveUp {};

pc::HandlerEnd ControlC(pc::Regs& regs) {
  if (dos::GetProcess() == pc::ProgramData().segment) throw GiveUp{};
  regs.SetCarry(true);
  return pc::kReturnLeavingFlags;
}

// Runs `work` (a line, a batch file); a Ctrl-C in it ends it there, with the stack as it
// was before.
template <typename Work>
void UntilControlC(Work work) {
  Machine& machine = Machine::Current();
  pc::FarPtr stack = machine.StackPointer();
  uint16_t code = machine.CodeSegment();
  try {
    work();
  } catch (const GiveUp&) {
    machine.SetStackPointer(stack);
    machine.SetCodeSegment(code);
    machine.EnableInterrupts();
  }
}

}  // namespace

void CommandInterpreter() {
  dos::ShrinkToImage();
  dos::SetVector(0x23, pc::HandlerAddress(ControlC));
  std::array<uint8_t, 127> tail;
  std::string line(reinterpret_cast<const char*>(tail.data()), dos::CommandTail(tail));
  line = Trim(line);
  std::string option = Capitals(line.substr(0, 2));
  Shell shell;
  if (option == "/C") return UntilControlC([&] { RunLine(shell, line.substr(2), 0); });
  if (option == "/P") UntilControlC([&] { RunBatch(shell, "C:\\AUTOEXEC.BAT", 0); });
  command::LineEditor editor;
  while (!shell.exiting) {
    UntilControlC([&] {
      if (shell.echo) Print("\r\n" + command::Prompt());
      RunLine(shell, editor.Read(), 0);
    });
  }
}

}  // namespace sim
