#include "pc/sim/dos/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "pc/sim/dos/names.h"

namespace sim {
namespace {

constexpr uint16_t kFileNotFound = 2, kPathNotFound = 3, kTooManyFiles = 4, kAccessDenied = 5, kInvalidHandle = 6,
                   kInvalidAccess = 12, kNotSameDevice = 17, kSeekError = 25, kSharingViolation = 32, kFileExists = 80;
constexpr uint8_t kReadOnlyAttribute = 0x01;

struct Device {
  std::string_view name;
  int file;
  uint16_t information;  // as 44h 00h tells it: a device (80h), and what kind
};
constexpr Device kDeviceNames[] = {
    {"CON", FileTable::kConsole, 0x80D3},  // standard input and output, special
    {"PRN", FileTable::kPrinter, 0x80A0},
    {"NUL", FileTable::kNul, 0x8084},
};

std::string Parent(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

uint16_t ErrorOf(int error, const std::string& path) {
  switch (error) {
    case ENOENT: {
      struct stat info;
      return stat(Parent(path).c_str(), &info) == 0 ? kFileNotFound : kPathNotFound;
    }
    case ENOTDIR:
    case ENAMETOOLONG: return kPathNotFound;
    case EEXIST: return kFileExists;
    case EMFILE:
    case ENFILE: return kTooManyFiles;
    default: return kAccessDenied;
  }
}

bool Reads(uint8_t mode) { return (mode & 7) == 0 || (mode & 7) == 2; }
bool Writes(uint8_t mode) { return (mode & 7) == 1 || (mode & 7) == 2; }

}  // namespace

FileTable::FileTable() : files_(kDevices) {
  for (OpenFile& device : files_) device.references = 1;
}

FileTable::~FileTable() {
  for (size_t i = kDevices; i < files_.size(); ++i)
    if (files_[i].descriptor >= 0) close(files_[i].descriptor);
}

MemoryDrive& FileTable::MountMemoryDrive(char letter) {
  memoryDrive_ = std::make_unique<MemoryDrive>(letter);
  return *memoryDrive_;
}

std::string FileTable::HostPath(const std::string& dosName) const {
  if (!InMemory(dosName)) return programs_.HostPath(drive_.WholePath(dosName)).value_or(drive_.HostPath(dosName));
  std::string name = MemoryDrive::NameOf(dosName);
  return name.empty() ? name : memoryDrive_->HostPath(name);
}

bool FileTable::IsProgram(const std::string& dosName) const {
  return !InMemory(dosName) && programs_.Find(drive_.WholePath(dosName));
}

uint16_t FileTable::SharingConflict(dev_t device, ino_t inode, uint8_t mode) const {
  uint8_t sharing = (mode >> 4) & 7;
  for (size_t i = kDevices; i < files_.size(); ++i) {
    const OpenFile& other = files_[i];
    if (other.descriptor < 0 || other.device != device || other.inode != inode) continue;
    uint8_t otherSharing = (other.mode >> 4) & 7;
    bool conflict;
    if (sharing == 0 || otherSharing == 0) {
      conflict = sharing != otherSharing;
    } else {
      conflict = sharing == 1 || otherSharing == 1 || (otherSharing == 2 && Writes(mode)) ||
                 (otherSharing == 3 && Reads(mode)) || (sharing == 2 && Writes(other.mode)) ||
                 (sharing == 3 && Reads(other.mode));
    }
    if (conflict) return kSharingViolation;
  }
  return 0;
}

FileTable::Outcome FileTable::Adopt(int descriptor, uint8_t mode, const std::string& dosName) {
  struct stat info;
  fstat(descriptor, &info);
  OpenFile file{descriptor, mode, info.st_dev, info.st_ino, 1, InMemory(dosName) ? memoryDrive_->letter() : 'C'};
  auto slot = std::find_if(files_.begin() + kDevices, files_.end(), [](const OpenFile& f) { return f.descriptor < 0; });
  if (slot == files_.end()) {
    files_.push_back(file);
    return {static_cast<uint32_t>(files_.size() - 1), 0};
  }
  *slot = file;
  return {static_cast<uint32_t>(slot - files_.begin()), 0};
}

std::optional<int> FileTable::DeviceNamed(const std::string& dosName) {
  size_t folder = dosName.find_last_of("\\:");
  std::string name = Capitals(dosName.substr(folder == std::string::npos ? 0 : folder + 1));
  name.erase(std::min(name.find('.'), name.size()));
  for (const Device& device : kDeviceNames)
    if (name == device.name) return device.file;
  return std::nullopt;
}

uint16_t FileTable::DeviceInformation(int file) const {
  for (const Device& device : kDeviceNames)
    if (file == device.file) return device.information;
  return static_cast<uint16_t>(Capital(files_[static_cast<size_t>(file)].drive) - 'A');  // a file: its drive
}

FileTable::Outcome FileTable::Create(const std::string& dosName, uint16_t attributes, bool mustBeNew) {
  if (std::optional<int> device = DeviceNamed(dosName)) return {static_cast<uint32_t>(*device), 0};
  if (IsProgram(dosName)) return {0, kAccessDenied};
  std::string path = HostPath(dosName);
  std::string memoryName = InMemory(dosName) ? MemoryDrive::NameOf(dosName) : "";
  if (path.empty() && memoryName.empty()) return {0, kPathNotFound};
  constexpr uint8_t kCompatibleReadWrite = 0x02;
  struct stat info;
  if (!path.empty() && stat(path.c_str(), &info) == 0) {
    if (mustBeNew) return {0, kFileExists};
    if (S_ISDIR(info.st_mode)) return {0, kAccessDenied};
    if (uint16_t conflict = SharingConflict(info.st_dev, info.st_ino, kCompatibleReadWrite)) return {0, conflict};
  } else if (!memoryName.empty()) {
    path = memoryDrive_->Add(memoryName);
  }
  int flags = O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | (mustBeNew && memoryName.empty() ? O_EXCL : 0);
  mode_t permissions = attributes & kReadOnlyAttribute ? 0444 : 0666;
  int descriptor = open(path.c_str(), flags, permissions);
  if (descriptor < 0) return {0, ErrorOf(errno, path)};
  return Adopt(descriptor, kCompatibleReadWrite, dosName);
}

void FileTable::SetStandIn(const std::string& dosName, std::string hostPath) { standIns_[Capitals(dosName)] = std::move(hostPath); }

FileTable::Outcome FileTable::Open(const std::string& dosName, uint8_t mode) {
  mode &= 0x7F;  // bit 7 only says whether a child inherits the handle
  if ((mode & 7) > 2 || ((mode >> 4) & 7) > 4 || (mode & 0x08)) return {0, kInvalidAccess};
  if (std::optional<int> device = DeviceNamed(dosName)) return {static_cast<uint32_t>(*device), 0};
  if (Writes(mode) && IsProgram(dosName)) return {0, kAccessDenied};
  std::string path = HostPath(dosName);
  if (path.empty()) return {0, kFileNotFound};
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    int error = errno;
    auto standIn = standIns_.find(Capitals(dosName));
    if (error != ENOENT || standIn == standIns_.end()) return {0, ErrorOf(error, path)};
    path = standIn->second;
    if (stat(path.c_str(), &info) != 0) return {0, ErrorOf(errno, path)};
  }
  if (!S_ISREG(info.st_mode)) return {0, kAccessDenied};  // a folder, or a host device that could block
  if (uint16_t conflict = SharingConflict(info.st_dev, info.st_ino, mode)) return {0, conflict};
  static constexpr int kAccess[3] = {O_RDONLY, O_WRONLY, O_RDWR};
  int descriptor = open(path.c_str(), kAccess[mode & 7] | O_CLOEXEC);
  if (descriptor < 0) return {0, ErrorOf(errno, path)};
  return Adopt(descriptor, mode, dosName);
}

bool FileTable::IsOpen(int file) const {
  return file >= 0 && static_cast<size_t>(file) < files_.size() && files_[static_cast<size_t>(file)].references > 0;
}

FileTable::Outcome FileTable::Read(int file, std::span<uint8_t> into) {
  if (!IsOpen(file)) return {0, kInvalidHandle};
  if (IsDevice(file)) return {0, 0};
  const OpenFile& f = files_[static_cast<size_t>(file)];
  if (!Reads(f.mode)) return {0, kAccessDenied};
  ssize_t got = read(f.descriptor, into.data(), into.size());
  if (got < 0) return {0, kAccessDenied};
  return {static_cast<uint32_t>(got), 0};
}

FileTable::Outcome FileTable::Write(int file, std::span<const uint8_t> from) {
  if (file == kNul) return {static_cast<uint32_t>(from.size()), 0};
  if (!IsOpen(file) || IsDevice(file)) return {0, kInvalidHandle};
  const OpenFile& f = files_[static_cast<size_t>(file)];
  if (!Writes(f.mode)) return {0, kAccessDenied};
  if (from.empty()) {  // a write of nothing sets the file's end here
    off_t here = lseek(f.descriptor, 0, SEEK_CUR);
    if (ftruncate(f.descriptor, here) != 0) return {0, kAccessDenied};
    return {0, 0};
  }
  size_t allowed = diskSpace_ ? std::min<uint64_t>(from.size(), *diskSpace_) : from.size();
  ssize_t put = allowed ? write(f.descriptor, from.data(), allowed) : 0;
  // A full disk is no error to DOS: the count written comes back short.
  if (put < 0) return errno == ENOSPC ? Outcome{0, 0} : Outcome{0, kAccessDenied};
  if (diskSpace_) *diskSpace_ -= static_cast<uint64_t>(put);
  return {static_cast<uint32_t>(put), 0};
}

FileTable::Outcome FileTable::Seek(int file, int32_t offset, uint8_t origin) {
  if (!IsOpen(file)) return {0, kInvalidHandle};
  if (origin > 2) return {0, 1};
  if (IsDevice(file)) return {0, 0};
  static constexpr int kWhence[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
  off_t at = lseek(files_[static_cast<size_t>(file)].descriptor, offset, kWhence[origin]);
  if (at < 0) return {0, kSeekError};
  return {static_cast<uint32_t>(at), 0};
}

uint16_t FileTable::Close(int file) {
  if (!IsOpen(file)) return kInvalidHandle;
  OpenFile& f = files_[static_cast<size_t>(file)];
  if (IsDevice(file) || --f.references > 0) return 0;
  close(f.descriptor);
  f = OpenFile{};
  return 0;
}

uint16_t FileTable::Delete(const std::string& dosName) {
  if (IsProgram(dosName)) return kAccessDenied;
  std::string path = HostPath(dosName);
  struct stat info;
  if (path.empty() || stat(path.c_str(), &info) != 0) return path.empty() ? kFileNotFound : ErrorOf(errno, path);
  if (S_ISDIR(info.st_mode)) return kAccessDenied;
  bool open = std::any_of(files_.begin() + kDevices, files_.end(), [&info](const OpenFile& f) {
    return f.descriptor >= 0 && f.device == info.st_dev && f.inode == info.st_ino;
  });
  if (open) return kSharingViolation;
  if (InMemory(dosName)) {
    memoryDrive_->Remove(MemoryDrive::NameOf(dosName));
    return 0;
  }
  if (unlink(path.c_str()) != 0) return ErrorOf(errno, path);
  return 0;
}

uint16_t FileTable::Rename(const std::string& from, const std::string& to) {
  if (IsProgram(from) || IsProgram(to)) return kAccessDenied;
  if (InMemory(from) != InMemory(to)) return kNotSameDevice;
  std::string source = HostPath(from), target = HostPath(to);
  struct stat info;
  if (source.empty() || stat(source.c_str(), &info) != 0) return source.empty() ? kFileNotFound : ErrorOf(errno, source);
  if (InMemory(to)) {
    std::string name = MemoryDrive::NameOf(to);
    if (name.empty()) return kPathNotFound;
    if (!target.empty()) return kAccessDenied;
    memoryDrive_->Move(MemoryDrive::NameOf(from), name);
    return 0;
  }
  if (target.empty() || stat(target.c_str(), &info) == 0) return kAccessDenied;  // DOS never replaces a file
  if (rename(source.c_str(), target.c_str()) != 0) return ErrorOf(errno, target);
  return 0;
}

}  // namespace sim
