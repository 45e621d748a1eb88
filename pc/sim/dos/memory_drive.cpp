#include "pc/sim/dos/memory_drive.h"

#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>

#include "pc/sim/dos/names.h"

namespace sim {

MemoryDrive::MemoryDrive(char letter) : letter_(Capital(letter)) {}

MemoryDrive::~MemoryDrive() {
  for (const auto& [name, descriptor] : files_) close(descriptor);
}

bool MemoryDrive::Holds(std::string_view dosPath) const {
  return dosPath.size() >= 2 && dosPath[1] == ':' && Capital(dosPath[0]) == letter_;
}

std::string MemoryDrive::NameOf(std::string_view dosPath) {
  std::string_view name = dosPath.substr(2);
  if (!name.empty() && (name[0] == '\\' || name[0] == '/')) name.remove_prefix(1);
  if (name.empty() || name.find_first_of("\\/") != std::string_view::npos) return {};
  return Capitals(std::string(name));
}

std::string MemoryDrive::HostPath(const std::string& name) const {
  auto file = files_.find(name);
  // Opening the descriptor's link gives a new open file with a position of its own, as
  // opening a file by its name does.
  return file == files_.end() ? std::string() : "/proc/self/fd/" + std::to_string(file->second);
}

std::string MemoryDrive::Add(const std::string& name) {
  Remove(name);
  int descriptor = memfd_create(name.c_str(), MFD_CLOEXEC);
  if (descriptor < 0) throw std::runtime_error("the memory drive cannot make a file");
  files_[name] = descriptor;
  return HostPath(name);
}

void MemoryDrive::Remove(const std::string& name) {
  auto file = files_.find(name);
  if (file == files_.end()) return;
  close(file->second);
  files_.erase(file);
}

void MemoryDrive::Move(const std::string& from, const std::string& to) {
  auto file = files_.find(from);
  if (file == files_.end()) return;
  int descriptor = file->second;
  files_.erase(file);
  Remove(to);
  files_[to] = descriptor;
}

void MemoryDrive::Put(const std::string& name, std::string_view bytes) {
  Add(name);
  int descriptor = files_[name];
  for (size_t done = 0; done < bytes.size();) {
    ssize_t put = pwrite(descriptor, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (put <= 0) throw std::runtime_error("the memory drive cannot hold the file");
    done += static_cast<size_t>(put);
  }
}

std::optional<std::string> MemoryDrive::Contents(const std::string& name) const {
  auto file = files_.find(name);
  if (file == files_.end()) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  ssize_t got;
  while ((got = pread(file->second, buffer, sizeof buffer, static_cast<off_t>(bytes.size()))) > 0)
    bytes.append(buffer, static_cast<size_t>(got));
  return bytes;
}

}  // namespace sim
