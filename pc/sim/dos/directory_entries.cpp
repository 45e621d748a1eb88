#include "pc/sim/dos/directory_entries.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <optional>
#include <utility>

#include "pc/sim/dos/names.h"
#include "pc/sim/dos/short_names.h"

namespace sim {
namespace {

// DOS's dates run from 1980 to 2107; a time outside them is shown at the nearer end.
void PackTime(time_t when, uint16_t& date, uint16_t& time) {
  std::tm local{};
  if (!localtime_r(&when, &local)) return;
  int year = local.tm_year + 1900;
  if (year < 1980) {
    date = 1 << 5 | 1;
    time = 0;
    return;
  }
  if (year > 2107) {
    date = static_cast<uint16_t>(127 << 9 | 12 << 5 | 31);
    time = static_cast<uint16_t>(23 << 11 | 59 << 5 | 29);
    return;
  }
  date = static_cast<uint16_t>((year - 1980) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
  time = static_cast<uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | std::min(local.tm_sec, 59) / 2);
}

// The entry of a host file or folder, none for anything else.
std::optional<DirectoryEntry> EntryOf(const std::string& hostPath, const EntryName& name) {
  struct stat info;
  if (stat(hostPath.c_str(), &info) != 0 || (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))) return std::nullopt;
  DirectoryEntry entry{name};
  if (S_ISDIR(info.st_mode)) {
    entry.attributes = kDirectory;
  } else {
    entry.attributes = static_cast<uint8_t>(kArchive | (info.st_mode & S_IWUSR ? 0 : kReadOnly));
    entry.size = static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(info.st_size), UINT32_MAX));
  }
  PackTime(info.st_mtime, entry.date, entry.time);
  return entry;
}

}  // namespace

std::vector<DirectoryEntry> ListDirectory(const std::string& hostFolder, bool isRoot, ShortNames& names) {
  std::vector<DirectoryEntry> entries;
  for (std::string_view dots : {".", ".."}) {
    if (isRoot) break;
    std::optional<DirectoryEntry> entry = EntryOf(hostFolder + "/" + std::string(dots), SearchTemplate(dots));
    if (entry) entries.push_back(*entry);
  }
  for (const ShortNames::Named& named : names.Of(hostFolder)) {
    std::optional<DirectoryEntry> entry = EntryOf(hostFolder + "/" + named.hostName, named.dosName);
    if (!entry) continue;
    if (named.hostName.starts_with('.')) entry->attributes |= kHidden;
    entries.push_back(*entry);
  }
  return entries;
}

void SortEntries(std::vector<DirectoryEntry>& entries) {
  std::sort(entries.begin(), entries.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) {
    return std::make_pair(a.name[0] != '.', a.name) < std::make_pair(b.name[0] != '.', b.name);
  });
}

EntryName SearchTemplate(std::string_view pattern) {
  EntryName result;
  result.fill(' ');
  size_t dot = pattern.find('.');
  if (pattern == "." || pattern == "..") dot = std::string_view::npos;
  auto fill = [&result](std::string_view part, size_t from, size_t width) {
    for (size_t i = 0; i < part.size() && i < width; ++i) {
      if (part[i] == '*') {
        std::fill(result.begin() + static_cast<long>(from + i), result.begin() + static_cast<long>(from + width), '?');
        return;
      }
      result[from + i] = Capital(part[i]);
    }
  };
  fill(pattern.substr(0, dot), 0, 8);
  if (dot != std::string_view::npos) fill(pattern.substr(dot + 1), 8, 3);
  return result;
}

bool Matches(const EntryName& searchTemplate, const EntryName& name) {
  for (size_t i = 0; i < name.size(); ++i)
    if (searchTemplate[i] != '?' && searchTemplate[i] != name[i]) return false;
  return true;
}

bool AttributesMatch(uint8_t searchAttributes, uint8_t entryAttributes) {
  constexpr uint8_t kAskedFor = kHidden | kSystem | kDirectory;
  return (entryAttributes & kAskedFor & ~searchAttributes) == 0;
}

std::string DisplayName(const EntryName& name) {
  std::string base(name.begin(), name.begin() + 8), extension(name.begin() + 8, name.end());
  base.erase(base.find_last_not_of(' ') + 1);
  extension.erase(extension.find_last_not_of(' ') + 1);
  return extension.empty() ? base : base + "." + extension;
}

}  // namespace sim
