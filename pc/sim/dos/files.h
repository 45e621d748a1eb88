// DOS's open files over the host's files: names translated to host paths by drive C:
// (see HostFolderDrive), where the PC's own programs are read-only files too (see
// ProgramFiles), the access and sharing modes checked between open files, and an
// optional limit on the disk space that writes may take. One drive letter may be a
// memory drive instead, whose files the host puts there and reads back. DOS's character
// devices are open files from the start, and a name of one opens the device.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pc/sim/dos/host_folder_drive.h"
#include "pc/sim/dos/memory_drive.h"
#include "pc/sim/dos/program_files.h"

namespace sim {

class FileTable {
 public:
  // The devices, never closed: the console (CON), the printer (PRN) and the null
  // device (NUL), which reads as empty and takes whatever is written.
  static constexpr int kConsole = 0;
  static constexpr int kPrinter = 1;
  static constexpr int kNul = 2;
  static constexpr int kDevices = 3;

  struct Outcome {
    uint32_t value = 0;
    uint16_t error = 0;
  };

  FileTable();
  ~FileTable();

  Outcome Create(const std::string& dosName, uint16_t attributes, bool mustBeNew);
  Outcome Open(const std::string& dosName, uint8_t mode);
  Outcome Read(int file, std::span<uint8_t> into);
  Outcome Write(int file, std::span<const uint8_t> from);
  Outcome Seek(int file, int32_t offset, uint8_t origin);
  // Another handle now leads to the file (a duplicate, or a child's inherited copy).
  void AddReference(int file) { ++files_[static_cast<size_t>(file)].references; }
  uint16_t Close(int file);
  uint16_t Delete(const std::string& dosName);
  uint16_t Rename(const std::string& from, const std::string& to);

  // A host file that a name stands for in the current directory while that has no file
  // of the name: an installed program's data file, found as DOS programs find theirs.
  void SetStandIn(const std::string& dosName, std::string hostPath);

  bool IsDevice(int file) const { return file >= 0 && file < kDevices; }
  // The device a name stands for, in any folder and with any extension, as on DOS
  // ("NUL", "C:\SUB\CON.TXT"); none for the name of a file.
  static std::optional<int> DeviceNamed(const std::string& dosName);
  // What function 44h 00h tells of an open file or device.
  uint16_t DeviceInformation(int file) const;
  bool IsOpen(int file) const;
  void SetDiskSpace(std::optional<uint64_t> bytes) { diskSpace_ = bytes; }
  HostFolderDrive& drive() { return drive_; }
  ProgramFiles& programs() { return programs_; }
  // From now on the names on drive `letter` are the files of a memory drive.
  MemoryDrive& MountMemoryDrive(char letter);
  const MemoryDrive* memoryDrive() const { return memoryDrive_.get(); }

 private:
  struct OpenFile {
    int descriptor = -1;
    uint8_t mode = 0;  // access in bits 0-2, sharing in bits 4-6
    dev_t device = 0;
    ino_t inode = 0;
    int references = 0;
    char drive = 'C';
  };

  bool InMemory(const std::string& dosName) const { return memoryDrive_ && memoryDrive_->Holds(dosName); }
  std::string HostPath(const std::string& dosName) const;
  bool IsProgram(const std::string& dosName) const;
  uint16_t SharingConflict(dev_t device, ino_t inode, uint8_t mode) const;
  Outcome Adopt(int descriptor, uint8_t mode, const std::string& dosName);

  std::vector<OpenFile> files_;
  std::optional<uint64_t> diskSpace_;
  HostFolderDrive drive_;
  ProgramFiles programs_;
  std::unique_ptr<MemoryDrive> memoryDrive_;
  std::map<std::string, std::string> standIns_;  // by the name in capitals
};

}  // namespace sim
