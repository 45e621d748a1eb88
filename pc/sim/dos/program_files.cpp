#include "pc/sim/dos/program_files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "pc/program_mark.h"
#include "pc/sim/dos/short_names.h"

namespace sim {
namespace {

// The date and time of the PC's own files: 9 April 1991, 5:00.
constexpr uint16_t kDate = (1991 - 1980) << 9 | 4 << 5 | 9, kTime = 5 << 11;

// What follows the folder in a path inside it ("PCDOS\BOARD.COM" in "C:\"), empty for a
// path outside it.
std::string Below(const std::string& wholePath, const std::string& wholeFolder) {
  std::string prefix = wholeFolder.ends_with('\\') ? wholeFolder : wholeFolder + '\\';
  return wholePath.starts_with(prefix) ? wholePath.substr(prefix.size()) : std::string();
}

int SealedFile(const std::string& name, std::string_view bytes) {
  int descriptor = memfd_create(name.c_str(), MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (descriptor < 0 || write(descriptor, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      fcntl(descriptor, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
    if (descriptor >= 0) close(descriptor);
    throw std::runtime_error("the simulated PC cannot make the file of a program");
  }
  return descriptor;
}

}  // namespace

ProgramFiles::~ProgramFiles() {
  for (const auto& [path, file] : files_) close(file.descriptor);
}

void ProgramFiles::Install(const std::string& wholePath, Program program) {
  std::string name = wholePath.substr(wholePath.rfind('\\') + 1);
  std::string bytes = "\xCD\x20\r\n" + name + " is a program built into this PC.\r\n\x1A";
  File file{std::move(program), SealedFile(name, bytes), static_cast<uint32_t>(bytes.size())};
  auto [at, added] = files_.try_emplace(wholePath);
  if (!added) close(at->second.descriptor);
  at->second = std::move(file);
}

const Program* ProgramFiles::Find(const std::string& wholePath) const {
  auto file = files_.find(wholePath);
  return file == files_.end() ? nullptr : &file->second.program;
}

void ProgramFiles::Recognise(std::string_view mark, Program program) {
  if (mark.size() > pc::kLongestProgramMark) throw std::length_error("a program's mark longer than any DOS name makes it");
  marked_.emplace_back(std::string(mark), std::move(program));
}

const Program* ProgramFiles::Recognised(std::string_view fileEnd) const {
  for (const auto& [mark, program] : marked_)
    if (fileEnd.ends_with(mark)) return &program;
  return nullptr;
}

std::optional<std::string> ProgramFiles::HostPath(const std::string& wholePath) const {
  auto file = files_.find(wholePath);
  if (file == files_.end()) return std::nullopt;
  return "/proc/self/fd/" + std::to_string(file->second.descriptor);
}

bool ProgramFiles::HoldsFolder(const std::string& wholeFolder) const {
  return std::any_of(files_.begin(), files_.end(),
                     [&wholeFolder](const auto& file) { return !Below(file.first, wholeFolder).empty(); });
}

void ProgramFiles::AddEntries(const std::string& wholeFolder, std::vector<DirectoryEntry>& entries) const {
  auto put = [&entries](const DirectoryEntry& entry) {
    auto same = std::find_if(entries.begin(), entries.end(), [&entry](const DirectoryEntry& e) { return e.name == entry.name; });
    if (same == entries.end()) {
      entries.push_back(entry);
    } else if (!(entry.attributes & kDirectory)) {
      *same = entry;
    }
  };
  for (const auto& [path, file] : files_) {
    std::string below = Below(path, wholeFolder);
    if (below.empty()) continue;
    size_t cut = below.find('\\');
    std::optional<EntryName> name = SpelledName(below.substr(0, cut));
    if (!name) continue;  // a program put under a host path that DOS cannot spell
    DirectoryEntry entry{*name, kDirectory, kTime, kDate};
    if (cut == std::string::npos) {
      entry.attributes = kReadOnly | kArchive;
      entry.size = file.size;
    }
    put(entry);
  }
  bool root = wholeFolder.size() == 3;
  if (!root && HoldsFolder(wholeFolder)) {
    for (const char* dots : {".", ".."}) put({SearchTemplate(dots), kDirectory, kTime, kDate});
  }
}

}  // namespace sim
