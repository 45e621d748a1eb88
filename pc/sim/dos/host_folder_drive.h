// Drive C: of the simulated DOS, over a folder of the host's: its root. A DOS path from
// the root leads into the folder and never out of it (".." stops at the root, as on a
// PC); each of its parts names the file or folder that has that DOS name (ShortNames:
// DOS names know no case, and a host name DOS cannot spell has a short one), and a part
// DOS cannot spell names the host's entry of that name, as the host's own paths do; the
// current directory is the host process's own, seen from the root (the root itself
// while the process stands outside it). The root is the host's own root unless a
// session gives the drive a folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/sim/dos/short_names.h"

namespace sim {

// The host path itself when a file has that name; otherwise the path with its last part
// spelled as the file on the disk whose name differs from it only in case, if one does.
std::string WithCaseOnDisk(const std::string& hostPath);

class HostFolderDrive {
 public:
  explicit HostFolderDrive(std::string root = "/");

  const std::string& root() const { return root_; }
  // The host path of a DOS name on drive C: ("C:\SUB\FILE.TXT", "file.txt", "..\X");
  // empty for a name on another drive, or no name at all.
  std::string HostPath(std::string_view dosName) const;
  // DOS's whole form of the name (function 60h): "C:\SUB\FILE.TXT", with each part's
  // DOS name; empty where HostPath is.
  std::string WholePath(std::string_view dosName) const;
  // Whether the host path is the drive's root.
  bool IsRoot(const std::string& hostPath) const;
  // The current directory as function 47h gives it: from the root, in DOS names, without
  // the drive and the first backslash; empty at the root.
  std::string CurrentDirectory() const;
  // Function 3Bh: 0, or DOS's error code.
  uint16_t ChangeDirectory(std::string_view dosName);
  // Makes a folder that the host does not have (one that only the PC's own programs
  // fill, see ProgramFiles) DOS's current directory, while the host process stays where
  // it is; until the next change of directory, or one of the host process's own.
  void EnterFolderOffHost(std::string_view dosName);
  // The DOS names of the host's folders.
  ShortNames& names() { return names_; }

 private:
  // The host names of the current directory's parts, from the root.
  std::vector<std::string> CurrentParts() const;
  // The parts of a name's path from the root, with "." and ".." worked out and each
  // part as the host spells it where there is one; none for another drive or no name.
  std::optional<std::vector<std::string>> Parts(std::string_view dosName) const;
  std::string Joined(const std::vector<std::string>& parts) const;
  // The DOS names of a path's parts from the root.
  std::string DosPath(const std::vector<std::string>& parts) const;

  struct OffHost {
    std::string hostCurrent;  // the host process's current directory as it was entered
    std::vector<std::string> parts;
  };

  std::string root_;
  std::optional<OffHost> offHost_;
  mutable ShortNames names_;  // what the host's folders hold, read again as they change
};

}  // namespace sim
