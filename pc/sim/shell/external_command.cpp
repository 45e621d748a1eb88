#include "pc/sim/shell/external_command.h"

#include <vector>

#include "pc/dos.h"
#include "pc/sim/shell/command_line.h"
#include "pc/sim/shell/environment.h"

namespace sim::command {
namespace {

constexpr std::string_view kExtensions[] = {".COM", ".EXE", ".BAT"};
constexpr uint16_t kHiddenAndSystem = 0x06;
constexpr size_t kLongestTail = 126;
constexpr uint16_t kNotEnoughMemory = 8;
constexpr uint32_t kEndedByControlC = 1;  // how 4Dh tells it

// The directories to look in, each empty or ending in "\" or ":", ready to put a name
// after.
std::vector<std::string> Directories(std::string_view name) {
  if (name.find_first_of("\\:") != std::string_view::npos) return {""};
  std::vector<std::string> directories = {""};
  std::string path = Variable("PATH").value_or("");
  for (size_t start = 0; start < path.size();) {
    size_t end = std::min(path.find(';', start), path.size());
    std::string directory = Trim(path.substr(start, end - start));
    if (!directory.empty()) directories.push_back(AsFolder(directory));
    start = end + 1;
  }
  return directories;
}

void RunProgram(Shell& shell, const std::string& path, std::string_view tail) {
  dos::Result ran = dos::Exec(path, tail.substr(0, kLongestTail));
  if (ran.Ok()) {
    shell.errorLevel = static_cast<uint8_t>(ran.value);
    shell.stoppedByControlC = ran.value >> 8 == kEndedByControlC;
  } else if (ran.error == dos::kFileNotFound || ran.error == dos::kPathNotFound) {
    PrintError("Bad command or file name\r\n");
  } else if (ran.error == kNotEnoughMemory) {
    PrintError("Program too big to fit in memory\r\n");
  } else if (ran.error == dos::kAccessDenied) {
    PrintError("Access denied\r\n");
  } else {
    PrintError("EXEC failure\r\n");
  }
}

}  // namespace

std::optional<std::string> FindCommand(std::string_view name) {
  if (name.empty() || name.find_first_of("*?") != std::string_view::npos) return std::nullopt;
  std::string folder(FolderOf(name));
  std::string_view file = name.substr(folder.size());
  std::vector<std::string> names;
  if (size_t dot = file.find('.'); dot != std::string_view::npos) {
    std::string extension = Capitals(std::string(file.substr(dot)));
    for (std::string_view known : kExtensions)
      if (extension == known) names.emplace_back(name);
  } else {
    for (std::string_view extension : kExtensions) names.push_back(std::string(name) + std::string(extension));
  }
  for (const std::string& directory : Directories(name)) {
    for (const std::string& candidate : names) {
      if (dos::FindFirst(directory + candidate, kHiddenAndSystem).Ok()) return directory + folder + FoundName();
    }
  }
  return std::nullopt;
}

void RunExternal(Shell& shell, const std::string& name, std::string_view tail, bool call) {
  std::optional<std::string> path = FindCommand(name);
  if (!path) return PrintError("Bad command or file name\r\n");
  if (!path->ends_with(".BAT")) return RunProgram(shell, *path, tail);
  std::vector<std::string> parameters = Words(tail);
  parameters.insert(parameters.begin(), name);
  if (!StartBatch(shell, *path, std::move(parameters), call)) PrintError("Insufficient memory\r\n");
}

}  // namespace sim::command
