#include "pc/sim/dos_path.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

namespace sim {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The host's current directory as a DOS path from the root, without a drive.
std::string CurrentDirectory() {
  std::error_code error;
  std::string directory = std::filesystem::current_path(error).string();
  std::replace(directory.begin(), directory.end(), '/', '\\');
  return directory;
}

}  // namespace

std::string WholeDosPath(std::string_view name) {
  std::string drive = "C:";
  if (name.size() >= 2 && name[1] == ':') {
    drive = std::string(name.substr(0, 2));
    name.remove_prefix(2);
  }
  std::string path(name);
  if (path.empty() || !IsSeparator(path.front())) path = CurrentDirectory() + '\\' + path;

  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = std::min(path.find_first_of("\\/", start), path.size());
    std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string whole = drive;
  for (const std::string& part : parts) whole += '\\' + part;
  if (parts.empty()) whole += '\\';
  std::transform(whole.begin(), whole.end(), whole.begin(), [](unsigned char c) { return std::toupper(c); });
  return whole;
}

}  // namespace sim
