// The command interpreter that DOS starts as C:\COMMAND.COM. Given "/C" and a command
// line it runs that one line: SET, ECHO, a batch file (line by line), or a program
// that DOS knows, looked for in the current directory and then along PATH; anything
// else gets DOS's own complaint.
#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/sim/dos.h"

namespace sim {
namespace {

constexpr int kBatchDepth = 4;

void Print(std::string_view text) {
  dos::WriteFile(dos::kStdout, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

std::string Trim(std::string_view text) {
  size_t from = text.find_first_not_of(" \t");
  if (from == std::string_view::npos) return {};
  size_t to = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(from, to - from + 1));
}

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
void Set(const std::string& assignment) {
  uint16_t environment = pc::PeekWord({dos::CurrentPsp(), 0x2C});
  std::vector<std::string> variables = ReadEnvironment(environment);
  if (assignment.empty()) {
    for (const std::string& variable : variables) Print(variable + "\r\n");
    return;
  }
  size_t equals = assignment.find('=');
  if (equals == std::string::npos) return Print("Syntax error\r\n");
  std::string name = Upper(Trim(assignment.substr(0, equals)));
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

bool RunBatch(const std::string& name, int depth);

// Where a command is looked for: a name with a directory or drive only there, any other
// in the current directory and then along PATH.
std::vector<std::string> Directories(const std::string& word) {
  if (word.find_first_of("\\/:") != std::string::npos) return {""};
  std::vector<std::string> directories = {""};
  for (const std::string& variable : ReadEnvironment(pc::PeekWord({dos::CurrentPsp(), 0x2C}))) {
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
bool RunFound(const std::string& word, const std::string& arguments, int depth) {
  bool extension = word.find('.', word.find_last_of("\\/:") + 1) != std::string::npos;
  std::vector<std::string> names = extension ? std::vector<std::string>{word}
                                             : std::vector<std::string>{word + ".COM", word + ".EXE", word + ".BAT"};
  for (const std::string& directory : Directories(word)) {
    for (const std::string& name : names) {
      std::string path = directory + name;
      if (name.ends_with(".BAT") ? RunBatch(path, depth) : dos::Exec(path, arguments).Ok()) return true;
    }
  }
  return false;
}

void RunLine(const std::string& raw, int depth) {
  std::string line = Trim(raw);
  if (!line.empty() && line[0] == '@') line = Trim(line.substr(1));
  if (line.empty()) return;
  Machine::Current().dos().NoteCommand(line);
  size_t space = line.find_first_of(" \t");
  std::string word = Upper(line.substr(0, space));
  std::string rest = space == std::string::npos ? std::string() : Trim(line.substr(space + 1));
  if (word == "REM") return;
  if (word == "ECHO") {
    if (Upper(rest) != "OFF" && Upper(rest) != "ON") Print(rest + "\r\n");
    return;
  }
  if (word == "SET") return Set(rest);
  if (!RunFound(word, rest.empty() ? rest : " " + rest, depth)) Print("Bad command or file name\r\n");
}

bool RunBatch(const std::string& name, int depth) {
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
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n\x1A", start);
    RunLine(text.substr(start, end - start), depth + 1);
    if (end == std::string::npos || text[end] == '\x1A') break;
    start = end + 1;
  }
  return true;
}

}  // namespace

void CommandInterpreter() {
  dos::ShrinkToImage();
  std::array<uint8_t, 127> tail;
  std::string line(reinterpret_cast<const char*>(tail.data()), dos::CommandTail(tail));
  line = Trim(line);
  if (Upper(line.substr(0, 2)) != "/C") return;  // no prompt to offer: this PC has no one at it
  RunLine(line.substr(2), 0);
}

}  // namespace sim
