// A drive whose files live in the host's memory, all in its root folder. The host hands
// a program a file on it without showing the program the host's folders, and nothing
// of the drive is left on the host's disks when the program ends, however it ends.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

class MemoryDrive {
 public:
  explicit MemoryDrive(char letter);
  ~MemoryDrive();
  MemoryDrive(const MemoryDrive&) = delete;
  MemoryDrive& operator=(const MemoryDrive&) = delete;

  char letter() const { return letter_; }
  // Whether a DOS path starts with this drive's letter and colon.
  bool Holds(std::string_view dosPath) const;
  // The name on the drive, in capitals, of a path on it ("D:\PALAVER.CNF", "d:palaver.cnf");
  // empty when the path leads into a folder, which this drive has none of.
  static std::string NameOf(std::string_view dosPath);

  // A host path that opens the named file afresh (a link to its memory), or empty when
  // the drive has no file of that name.
  std::string HostPath(const std::string& name) const;
  // Makes an empty file; its host path.
  std::string Add(const std::string& name);
  void Remove(const std::string& name);
  void Move(const std::string& from, const std::string& to);

  // The host's side: a file put on the drive, or read back from it.
  void Put(const std::string& name, std::string_view bytes);
  std::optional<std::string> Contents(const std::string& name) const;

 private:
  char letter_;
  std::map<std::string, int> files_;  // name → the descriptor of its memory
};

}  // namespace sim
