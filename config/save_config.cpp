#include <type_traits>

#include "config/config_file.h"
#include "config/config_layout.h"
#include "config/config_path.h"
#include "config/critical_errors.h"
#include "pc/dos.h"

// Saving never touches the old file until the new one is complete: the new file is
// written under a temporary name beside it and only then put in its place. A full disk,
// a removed disk or a crash meanwhile leaves the sysop's configuration as it was.

namespace {

// False at the first line that does not go through whole.
bool WriteConfigLines(uint16_t handle, const ChatConfig& config) {
  bool written = true;
  ForEachConfigLine(config, [handle, &written](const auto& field) {
    if (!written) return;
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, int16_t>) {
      written = WriteConfigLine(handle, DecimalText(field));
    } else {
      written = WriteConfigLine(handle, field);
    }
  });
  return written;
}

enum class OldFile : uint8_t { kAbsent, kReplaceable, kBlocked };

// Opening for writing fails where creating the file afresh would: a directory, a
// read-only file, a file another program keeps from writers.
OldFile FindOldFile(std::string_view configPath) {
  dos::Result opened = dos::OpenFile(configPath, dos::Access::kWrite, dos::Sharing::kDenyNone);
  if (opened.Ok()) {
    dos::CloseFile(static_cast<uint16_t>(opened.value));
    return OldFile::kReplaceable;
  }
  return opened.error == dos::kFileNotFound ? OldFile::kAbsent : OldFile::kBlocked;
}

struct NewFile {
  dos::Result created;
  PathText path;
};

// Created as a new file, so that nothing already there is ever overwritten.
NewFile CreateTemporaryFile(std::string_view configPath) {
  NewFile file;
  for (int16_t n = 0; n < kTemporaryNames; ++n) {
    file.path = TemporaryPath(configPath, n, ".NEW");
    file.created = dos::CreateNewFile(file.path, dos::kArchiveAttribute);
    if (file.created.error != dos::kFileExists) break;
  }
  return file;
}

// DOS refuses to rename onto a name that is taken (access denied): try the next one.
bool MoveAside(std::string_view configPath, PathText& asidePath) {
  for (int16_t n = 0; n < kTemporaryNames; ++n) {
    asidePath = TemporaryPath(configPath, n, ".OLD");
    dos::Result renamed = dos::RenameFile(configPath, asidePath);
    if (renamed.Ok()) return true;
    if (renamed.error != dos::kAccessDenied) return false;
  }
  return false;
}

// DOS never renames onto an existing file, so the old file steps aside first and is
// deleted only once the new one stands in its place; when the new one cannot take the
// place, the old one goes back.
bool PutInPlace(std::string_view newPath, std::string_view configPath, OldFile old) {
  PathText asidePath;
  bool hasOld = old == OldFile::kReplaceable;
  if (hasOld && !MoveAside(configPath, asidePath)) return false;
  if (!dos::RenameFile(newPath, configPath).Ok()) {
    if (hasOld) dos::RenameFile(asidePath, configPath);
    return false;
  }
  if (hasOld) dos::DeleteFile(asidePath);
  return true;
}

}  // namespace

bool SaveConfig(std::string_view configPath, const ChatConfig& config) {
  if (!UsableConfigPath(configPath)) return false;
  CriticalErrorsFail noQuestions;
  OldFile old = FindOldFile(configPath);
  if (old == OldFile::kBlocked) return false;
  NewFile file = CreateTemporaryFile(configPath);
  if (!file.created.Ok()) return false;
  auto handle = static_cast<uint16_t>(file.created.value);
  bool written = WriteConfigLines(handle, config);
  // DOS may write its last buffers only at the close, so a full disk can show there.
  bool closed = dos::CloseFile(handle).Ok();
  if (written && closed && PutInPlace(file.path, configPath, old)) return true;
  dos::DeleteFile(file.path);
  return false;
}
