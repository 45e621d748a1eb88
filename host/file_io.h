// Host files: a descriptor that closes itself, reads and writes that go on through
// short counts and interrupted calls until the whole text has passed, and the parts
// of a path.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

class Descriptor {
 public:
  explicit Descriptor(int descriptor = -1) : descriptor_(descriptor) {}
  ~Descriptor();
  Descriptor(Descriptor&& other) noexcept : descriptor_(other.descriptor_) { other.descriptor_ = -1; }
  Descriptor& operator=(Descriptor&& other) noexcept;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return descriptor_; }
  bool Open() const { return descriptor_ >= 0; }

 private:
  int descriptor_;
};

// Writes all of `bytes` from offset `at`; false with errno set when the file takes less.
bool WriteWhole(int descriptor, std::string_view bytes, off_t at);
// Reads from offset 0 up to `limit` bytes or the end; false with errno set on an error.
bool ReadWhole(int descriptor, std::string& bytes, size_t limit);

// The folder a path names its file in ("." for a bare name), and the file's own name.
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

}  // namespace host
