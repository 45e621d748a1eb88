// A batch file as the interpreter runs it: its whole path, how far it has been read,
// its parameters and the echo state it found. It is read a line at a time through DOS,
// opened afresh for each line as DOS's interpreter does, so that a batch file changed
// while it runs goes on as changed, and one that is gone says so. Each running batch
// file holds a small block of DOS memory, as DOS's interpreter keeps one for it, so a
// CALL that nests batch files without end ends when DOS has no memory left.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sim::command {

class BatchFile {
 public:
  // Starts a batch file; none when DOS has no memory for it. `parameters` are %0 (the
  // name as typed) and then the rest.
  static std::optional<BatchFile> Start(std::string path, std::vector<std::string> parameters, bool echo);

  struct Line {
    enum Kind { kText, kEnd, kMissing } kind = kEnd;
    std::string text;  // without its line end, at most 127 characters
  };
  // The next line; kEnd after the last one (or a Ctrl+Z), kMissing when the file cannot
  // be opened any more.
  Line Next();
  // Goes on after the line ":label" (the first eight characters count, in any case);
  // false when the file has no such label.
  bool GoTo(std::string_view label);

  // %0 to %9 as SHIFT left them; empty beyond the last.
  std::string Parameter(int n) const;
  void Shift();

  // The echo state when the batch file started, which comes back at its end.
  bool echoBefore() const { return echoBefore_; }
  void SetEchoBefore(bool echo) { echoBefore_ = echo; }

 private:
  BatchFile(std::string path, std::vector<std::string> parameters, bool echo, uint16_t segment);

  std::string path_;
  std::vector<std::string> parameters_;
  size_t shifted_ = 0;
  uint32_t offset_ = 0;
  bool ended_ = false;  // a Ctrl+Z was read
  bool echoBefore_;

  // Its block of DOS memory, given back when the batch file ends; it goes with the
  // batch file when that moves.
  class DosBlock {
   public:
    explicit DosBlock(uint16_t segment) : segment_(segment) {}
    DosBlock(DosBlock&& other) noexcept : segment_(std::exchange(other.segment_, 0)) {}
    ~DosBlock();

   private:
    uint16_t segment_;  // 0 once it has moved
  };
  DosBlock block_;
};

}  // namespace sim::command
