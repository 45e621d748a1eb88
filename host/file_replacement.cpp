#include "host/file_replacement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>

#include "host/file_io.h"
#include "host/kept_copy.h"

namespace host {
namespace {

constexpr std::string_view kNotRegular = "not a regular file";
constexpr int kTemporaryNames = 100;

std::string Reason(int error) { return std::strerror(error); }

// A hidden name beside the file that no other save uses: this process's and a count.
std::string TemporaryName(const std::string& path) {
  static std::atomic<unsigned> count = 0;
  return FolderOf(path) + "/." + NameOf(path) + ".pvsetup-" + std::to_string(getpid()) + "-" + std::to_string(count++);
}

// The new file while it is written. Where the file system allows it has no name until
// it takes the old one's place, so a program killed meanwhile leaves nothing behind;
// elsewhere it has a hidden name, removed again when it does not take the place.
class NewFileBeside {
 public:
  NewFileBeside(const std::string& path, mode_t mode) : folder_(FolderOf(path)) {
    file_ = Descriptor(open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (file_.Open() || (errno != EOPNOTSUPP && errno != EISDIR)) {
      error_ = file_.Open() ? 0 : errno;
      return;
    }
    for (int n = 0; n < kTemporaryNames && !file_.Open(); ++n) {
      std::string name = TemporaryName(path);
      file_ = Descriptor(open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
      if (file_.Open()) named_ = name;
      if (!file_.Open() && errno != EEXIST) break;
    }
    error_ = file_.Open() ? 0 : errno;
  }
  ~NewFileBeside() {
    if (!named_.empty() && !placed_) unlink(named_.c_str());
  }
  NewFileBeside(const NewFileBeside&) = delete;
  NewFileBeside& operator=(const NewFileBeside&) = delete;

  int descriptor() const { return file_.get(); }
  int error() const { return error_; }

  // Renames the file over `path`: 0, or why not.
  int TakePlaceOf(const std::string& path) {
    std::string self = "/proc/self/fd/" + std::to_string(file_.get());
    for (int n = 0; n < kTemporaryNames && named_.empty(); ++n) {
      std::string name = TemporaryName(path);
      if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) named_ = name;
      else if (errno != EEXIST) return errno;
    }
    if (rename(named_.c_str(), path.c_str()) != 0) return errno;
    placed_ = true;
    // The folder's new entry on the disk too. Some file systems cannot sync a folder;
    // the contents are on the disk already, and the rename stands either way.
    Descriptor folder(open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Open()) fsync(folder.get());
    return 0;
  }

 private:
  std::string folder_;
  Descriptor file_;
  std::string named_;
  bool placed_ = false;
  int error_ = 0;
};

bool CopyExtendedAttributes(const std::string& from, int to) {
  ssize_t size = llistxattr(from.c_str(), nullptr, 0);
  if (size < 0) return errno == ENOTSUP;  // a file system without them
  std::string names(static_cast<size_t>(size), '\0');
  size = llistxattr(from.c_str(), names.data(), names.size());
  if (size < 0) return false;
  for (size_t at = 0; at < static_cast<size_t>(size); at = names.find('\0', at) + 1) {
    const char* name = names.c_str() + at;
    ssize_t length = lgetxattr(from.c_str(), name, nullptr, 0);
    if (length < 0) return false;
    std::string value(static_cast<size_t>(length), '\0');
    length = lgetxattr(from.c_str(), name, value.data(), value.size());
    if (length < 0 || fsetxattr(to, name, value.data(), static_cast<size_t>(length), 0) != 0) return false;
  }
  return true;
}

// Gives the new file the old one's owner, mode and extended attributes; false when one
// of them cannot be given (an owner that only the superuser may give away).
bool TakeOver(int file, const std::string& oldPath, const struct stat& old) {
  struct stat now;
  if (fstat(file, &now) != 0) return false;
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && fchown(file, old.st_uid, old.st_gid) != 0) return false;
  // After the owner: a change of owner clears the set-user and set-group bits.
  return fchmod(file, old.st_mode & 07777) == 0 && CopyExtendedAttributes(oldPath, file);
}

std::string WriteAndPlace(NewFileBeside& file, const std::string& path, std::string_view bytes) {
  if (!WriteWhole(file.descriptor(), bytes, 0) || fsync(file.descriptor()) != 0) return Reason(errno);
  if (int error = file.TakePlaceOf(path)) return Reason(error);
  return {};
}

std::string WriteInPlace(const std::string& path, std::string_view bytes) {
  Descriptor file(open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat info;
  if (!file.Open() || fstat(file.get(), &info) != 0) return Reason(errno);
  if (!S_ISREG(info.st_mode)) return std::string(kNotRegular);
  std::string old;
  if (flock(file.get(), LOCK_EX) != 0 || !ReadWhole(file.get(), old, std::numeric_limits<size_t>::max()))
    return Reason(errno);
  std::string kept = KeepCopy(path, old, ".old");
  // New contents first and the end cut after, so the file is never empty meanwhile.
  if (!WriteWhole(file.get(), bytes, 0) || ftruncate(file.get(), static_cast<off_t>(bytes.size())) != 0 ||
      fsync(file.get()) != 0) {
    int error = errno;
    bool restored = WriteWhole(file.get(), old, 0) && ftruncate(file.get(), static_cast<off_t>(old.size())) == 0 &&
                    fsync(file.get()) == 0;
    if (restored && !kept.empty()) unlink(kept.c_str());
    return Reason(error);
  }
  if (!kept.empty()) unlink(kept.c_str());
  return {};
}

}  // namespace

std::string ReplaceFile(const std::string& path, std::string_view bytes) {
  struct stat old;
  if (lstat(path.c_str(), &old) != 0) {
    if (errno != ENOENT) return Reason(errno);
    NewFileBeside file(path, 0666);  // the user's umask decides, as for any new file
    if (file.descriptor() < 0) return Reason(file.error());
    return WriteAndPlace(file, path, bytes);
  }
  if (!S_ISREG(old.st_mode)) return std::string(kNotRegular);
  // A rename would replace a file whose mode forbids writing it.
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return Reason(errno);
  // Every name of a file with hard links shows the new contents only when written in place.
  if (old.st_nlink > 1) return WriteInPlace(path, bytes);
  NewFileBeside file(path, 0600);
  if (file.descriptor() < 0 || !TakeOver(file.descriptor(), path, old)) return WriteInPlace(path, bytes);
  return WriteAndPlace(file, path, bytes);
}

}  // namespace host
