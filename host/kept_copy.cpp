#include "host/kept_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "host/file_io.h"

namespace host {
namespace {

constexpr int kNumberedNames = 100;

std::vector<std::string> Folders(const std::string& path) {
  std::vector<std::string> folders{FolderOf(path)};
  if (const char* home = std::getenv("HOME"); home && *home) folders.emplace_back(home);
  const char* temporary = std::getenv("TMPDIR");
  folders.emplace_back(temporary && *temporary ? temporary : "/tmp");
  return folders;
}

// The copy in one folder, under the first of its names that no file has yet.
std::string KeepIn(const std::string& folder, const std::string& name, std::string_view bytes) {
  for (int n = 0; n < kNumberedNames; ++n) {
    std::string path = folder + (folder.ends_with('/') ? "" : "/") + name + (n ? "." + std::to_string(n) : "");
    Descriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!file.Open() && errno == EEXIST) continue;
    if (!file.Open()) return {};
    if (WriteWhole(file.get(), bytes, 0) && fsync(file.get()) == 0) return path;
    unlink(path.c_str());
    return {};
  }
  return {};
}

}  // namespace

std::string KeepCopy(const std::string& path, std::string_view bytes, std::string_view suffix) {
  std::string name = NameOf(path) + std::string(suffix);
  for (const std::string& folder : Folders(path)) {
    std::string kept = KeepIn(folder, name, bytes);
    if (!kept.empty()) return kept;
  }
  return {};
}

}  // namespace host
