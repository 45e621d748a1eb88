// The simulated PC's own programs as files of drive C:, where DOS and its command
// interpreter find them as any file: each at its whole DOS path, read-only, in a host
// folder among its files (hiding a host file of the same name) or in a folder that only
// programs fill and the host does not have. Such a folder is listed, searched and made
// current as DOS's alone. A program file's bytes are a .COM program that ends at once,
// and a line that tells what it is. A file of another build of one of the programs (the
// DOS build, pc/program_mark.h) runs as this PC's program of the same source.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/sim/dos/directory_entries.h"
#include "pc/sim/machine/machine.h"

namespace sim {

class ProgramFiles {
 public:
  ProgramFiles() = default;
  ~ProgramFiles();
  ProgramFiles(const ProgramFiles&) = delete;
  ProgramFiles& operator=(const ProgramFiles&) = delete;

  // Puts a program at its whole DOS path ("C:\PCDOS\BOARD.COM"), in place of one there.
  void Install(const std::string& wholePath, Program program);
  const Program* Find(const std::string& wholePath) const;
  // Runs `program` for a file whose bytes end in `mark`, wherever it lies.
  void Recognise(std::string_view mark, Program program);
  // The program for a file that ends in these bytes (its last pc::kLongestProgramMark
  // or fewer); none for a file of no program of ours.
  const Program* Recognised(std::string_view fileEnd) const;
  // A host path that opens the program file's bytes; none for a path of no program.
  std::optional<std::string> HostPath(const std::string& wholePath) const;
  // Whether programs lie in the folder ("C:\PCDOS") or below it.
  bool HoldsFolder(const std::string& wholeFolder) const;
  // Adds to a folder's entries its program files and the folders below it that hold
  // programs, with "." and ".." where the host had no folder.
  void AddEntries(const std::string& wholeFolder, std::vector<DirectoryEntry>& entries) const;

 private:
  struct File {
    Program program;
    int descriptor = -1;  // the bytes, in the host's memory
    uint32_t size = 0;
  };

  std::map<std::string, File> files_;
  std::vector<std::pair<std::string, Program>> marked_;
};

}  // namespace sim
