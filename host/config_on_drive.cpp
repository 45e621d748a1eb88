#include "host/config_on_drive.h"

#include <cstdio>
#include <optional>

#include "host/file_io.h"
#include "host/file_replacement.h"
#include "host/kept_copy.h"
#include "pc/sim/dos/dos.h"
#include "pc/sim/dos/names.h"

namespace host {
namespace {

constexpr char kDrive = 'D';
constexpr std::string_view kRescueSuffix = ".save";
constexpr int kSaveFailed = 1;

// What DOS takes in a name, turned into capitals, and whether anything had to change.
std::string DosCharacters(std::string_view part, bool& changed) {
  std::string kept;
  for (char c : part) {
    if (sim::AllowedInName(c)) {
      kept.push_back(sim::Capital(c));
    } else {
      changed = true;
    }
  }
  return kept;
}

std::string DriveName(const EditedFile& file) { return DosShortName(NameOf(file.path)); }

// The file's contents as the drive holds them: each LF that no CR comes before gets one.
std::optional<std::string> DriveContents(const EditedFile& file) {
  if (!file.contents) return std::nullopt;
  std::string dos;
  dos.reserve(file.contents->size());
  char previous = 0;
  for (char c : *file.contents) {
    if (c == '\n' && previous != '\r') dos.push_back('\r');
    dos.push_back(c);
    previous = c;
  }
  return dos;
}

}  // namespace

std::string DosShortName(std::string_view hostName) {
  size_t dot = hostName.rfind('.');
  if (dot == 0) dot = std::string_view::npos;  // a hidden file's dot begins no extension
  bool changed = false;
  std::string base = DosCharacters(hostName.substr(0, dot), changed);
  std::string extension = dot == std::string_view::npos ? "" : DosCharacters(hostName.substr(dot + 1), changed);
  if (base.empty()) base = "CONFIG", changed = true;
  if (changed || base.size() > 8 || extension.size() > 3) base = base.substr(0, 6) + "~1";
  return extension.empty() ? base : base + "." + extension.substr(0, 3);
}

bool HasUnixLineEnds(const EditedFile& file) { return DriveContents(file) != file.contents; }

std::string HandToDos(sim::Machine& machine, const EditedFile& file) {
  sim::MemoryDrive& drive = machine.dos().files().MountMemoryDrive(kDrive);
  if (std::optional<std::string> contents = DriveContents(file)) drive.Put(DriveName(file), *contents);
  return std::string{kDrive, ':', '\\'} + DriveName(file);
}

int SaveBack(sim::Machine& machine, const EditedFile& file, int exitCode) {
  const sim::MemoryDrive* drive = machine.dos().files().memoryDrive();
  std::optional<std::string> saved = drive ? drive->Contents(DriveName(file)) : std::nullopt;
  if (!saved || saved == DriveContents(file)) return exitCode;
  std::string failure = ReplaceFile(file.path, *saved);
  if (failure.empty()) return exitCode;
  std::string rescue = KeepCopy(file.path, *saved, kRescueSuffix);
  std::fprintf(stderr, "Error creating %s: %s\n", file.named.c_str(), failure.c_str());
  if (rescue.empty()) {
    std::fprintf(stderr, "No folder would take the settings either: they are lost.\n");
  } else {
    std::fprintf(stderr, "The settings are kept in %s\n", rescue.c_str());
  }
  return kSaveFailed;
}

}  // namespace host
