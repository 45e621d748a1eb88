#include "host/edited_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/file_io.h"
#include "pc/sim/dos/files.h"

namespace host {
namespace {

// The loader reads 59 lines of at most 81 bytes; a longer file is someone else's, and
// the rest of it plays no part.
constexpr size_t kReadLimit = 64 * 1024;
// As many links as the kernel follows in one path.
constexpr int kMostLinks = 40;

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

std::string NotConfiguration(const std::string& named, mode_t mode) {
  return named + " is " + KindOf(mode) + ", not a configuration file";
}

std::string CannotRead(const std::string& named, int error) { return "cannot read " + named + ": " + std::strerror(error); }

}  // namespace

std::variant<EditedFile, std::string> FindEditedFile(const std::string& named) {
  EditedFile file{named, sim::WithCaseOnDisk(named), std::nullopt};
  struct stat info;
  for (int links = 0;; ++links) {
    if (lstat(file.path.c_str(), &info) != 0) {
      if (errno == ENOENT) return file;  // a new file, there or where a link leads
      return CannotRead(named, errno);
    }
    if (!S_ISLNK(info.st_mode)) break;
    if (links == kMostLinks) return CannotRead(named, ELOOP);
    std::string target(static_cast<size_t>(info.st_size) + 1, '\0');
    ssize_t length = readlink(file.path.c_str(), target.data(), target.size());
    if (length < 0) return CannotRead(named, errno);
    target.resize(static_cast<size_t>(length));
    file.path = target.starts_with('/') ? target : FolderOf(file.path) + "/" + target;
  }
  if (!S_ISREG(info.st_mode)) return NotConfiguration(named, info.st_mode);
  // Not blocking: were it swapped for a FIFO meanwhile, the open would wait for a writer.
  Descriptor opened(open(file.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!opened.Open() || fstat(opened.get(), &info) != 0) return CannotRead(named, errno);
  if (!S_ISREG(info.st_mode)) return NotConfiguration(named, info.st_mode);
  std::string contents;
  if (!ReadWhole(opened.get(), contents, kReadLimit)) return CannotRead(named, errno);
  file.contents = std::move(contents);
  return file;
}

std::string SaveObstacle(const EditedFile& file) {
  bool writable = file.contents ? faccessat(AT_FDCWD, file.path.c_str(), W_OK, AT_EACCESS) == 0
                                : faccessat(AT_FDCWD, FolderOf(file.path).c_str(), W_OK | X_OK, AT_EACCESS) == 0;
  return writable ? std::string() : std::strerror(errno);
}

}  // namespace host
