#include "pc/sim/dos/directory_entries.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <optional>
#include <utility>

#include "pc/sim/dos/names.h"

namespace sim {
namespace {

std::optional<EntryName> DosNameOf(std::string_view hostName) {
  EntryName name;
  name.fill(' ');
  if (hostName == "." || hostName == "..") {
    std::copy(hostName.begin(), hostName.end(), name.begin());
    return name;
  }
  size_t dot = hostName.find('.');
  std::string_view base = hostName.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? std::string_view{} : hostName.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3 || (dot != std::string_view::npos && extension.empty()))
    return std::nullopt;
  auto allowed = [](std::string_view part) { return std::all_of(part.begin(), part.end(), AllowedInName); };
  if (!allowed(base) || !allowed(extension)) return std::nullopt;
  std::transform(base.begin(), base.end(), name.begin(), Capital);
  std::transform(extension.begin(), extension.end(), name.begin() + 8, Capital);
  return name;
}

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

}  // namespace

std::vector<DirectoryEntry> ListDirectory(const std::string& hostFolder, bool isRoot) {
  std::vector<DirectoryEntry> entries;
  DIR* listing = opendir(hostFolder.c_str());
  if (!listing) return entries;
  while (dirent* found = readdir(listing)) {
    std::string_view hostName = found->d_name;
    if (isRoot && (hostName == "." || hostName == "..")) continue;
    std::optional<EntryName> name = DosNameOf(hostName);
    struct stat info;
    if (!name || stat((hostFolder + "/" + found->d_name).c_str(), &info) != 0) continue;
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) continue;
    DirectoryEntry entry{*name};
    if (S_ISDIR(info.st_mode)) {
      entry.attributes = kDirectory;
    } else {
      entry.attributes = static_cast<uint8_t>(kArchive | (info.st_mode & S_IWUSR ? 0 : kReadOnly));
      entry.size = static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(info.st_size), UINT32_MAX));
    }
    PackTime(info.st_mtime, entry.date, entry.time);
    entries.push_back(entry);
  }
  closedir(listing);
  // "." and ".." first, then by name.
  std::sort(entries.begin(), entries.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) {
    return std::make_pair(a.name[0] != '.', a.name) < std::make_pair(b.name[0] != '.', b.name);
  });
  auto same = [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name == b.name; };
  entries.erase(std::unique(entries.begin(), entries.end(), same), entries.end());  // "a.txt" beside "A.TXT"
  return entries;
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
