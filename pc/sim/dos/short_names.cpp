#include "pc/sim/dos/short_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "pc/sim/dos/names.h"

namespace sim {
namespace {

// A folder changed this recently is read again at every look: a file system's clock may
// be too coarse to tell two changes within it apart.
constexpr time_t kRecentSeconds = 2;

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// A part of a short name: capitals, without blanks and dots, and "_" for a character
// DOS forbids (one for each UTF-8 sequence).
std::string ShortPart(std::string_view part) {
  std::string made;
  for (char c : part) {
    auto byte = static_cast<unsigned char>(c);
    if (c == ' ' || c == '.' || (byte & 0xC0) == 0x80) continue;
    made.push_back(AllowedInName(c) ? Capital(c) : '_');
  }
  return made;
}

// "CMakeLists.txt" and 1: "CMAKEL~1.TXT". The extension is what follows the last dot,
// the dots a name begins with left out (".profile": "PROFIL~1").
EntryName NumberedName(std::string_view hostName, int number) {
  std::string_view name = hostName.substr(std::min(hostName.find_first_not_of('.'), hostName.size()));
  size_t dot = name.rfind('.');
  std::string base = ShortPart(name.substr(0, dot));
  std::string extension = dot == std::string_view::npos ? "" : ShortPart(name.substr(dot + 1));
  std::string tail = "~" + std::to_string(number);
  base = base.substr(0, 8 - tail.size()) + tail;
  EntryName made;
  made.fill(' ');
  std::copy(base.begin(), base.end(), made.begin());
  std::copy_n(extension.begin(), std::min<size_t>(extension.size(), 3), made.begin() + 8);
  return made;
}

std::vector<std::string> HostNames(const std::string& hostFolder) {
  std::vector<std::string> names;
  DIR* listing = opendir(hostFolder.c_str());
  if (!listing) return names;
  while (dirent* found = readdir(listing)) {
    std::string_view name = found->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  closedir(listing);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::optional<EntryName> SpelledName(std::string_view name) {
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3 || (dot != std::string_view::npos && extension.empty()))
    return std::nullopt;
  auto allowed = [](std::string_view part) { return std::all_of(part.begin(), part.end(), AllowedInName); };
  if (!allowed(base) || !allowed(extension)) return std::nullopt;
  EntryName spelled;
  spelled.fill(' ');
  std::transform(base.begin(), base.end(), spelled.begin(), Capital);
  std::transform(extension.begin(), extension.end(), spelled.begin() + 8, Capital);
  return spelled;
}

const std::vector<ShortNames::Named>& ShortNames::Of(const std::string& hostFolder) {
  struct stat info;
  if (stat(hostFolder.c_str(), &info) != 0) {
    folders_.erase(hostFolder);
    static const std::vector<Named> kNone;
    return kNone;
  }
  Folder& folder = folders_[hostFolder];
  bool recent = time(nullptr) - info.st_mtim.tv_sec < kRecentSeconds;
  if (SameTime(folder.changed, info.st_mtim) && !recent) return folder.entries;
  folder.changed = info.st_mtim;

  std::vector<std::string> names = HostNames(hostFolder);
  // The names seen before keep theirs; the new ones take what is free, the names
  // DOS can spell first, those already in capitals before the others.
  std::erase_if(folder.entries,
                [&names](const Named& e) { return !std::binary_search(names.begin(), names.end(), e.hostName); });
  std::set<EntryName> taken;
  std::set<std::string> known;
  for (const Named& entry : folder.entries) {
    taken.insert(entry.dosName);
    known.insert(entry.hostName);
  }
  std::vector<std::string> fresh;
  std::copy_if(names.begin(), names.end(), std::back_inserter(fresh), [&known](const std::string& n) { return !known.count(n); });
  auto give = [&](const std::string& name, const EntryName& dosName) {
    folder.entries.push_back({name, dosName});
    taken.insert(dosName);
  };
  for (bool capitalsOnly : {true, false}) {
    std::erase_if(fresh, [&](const std::string& name) {
      std::optional<EntryName> spelled = SpelledName(name);
      if (!spelled || taken.count(*spelled) || (capitalsOnly && Capitals(name) != name)) return false;
      give(name, *spelled);
      return true;
    });
  }
  for (const std::string& name : fresh) {
    int number = 1;
    while (taken.count(NumberedName(name, number))) ++number;
    give(name, NumberedName(name, number));
  }
  std::sort(folder.entries.begin(), folder.entries.end(),
            [](const Named& a, const Named& b) { return a.hostName < b.hostName; });
  return folder.entries;
}

std::optional<std::string> ShortNames::HostName(const std::string& hostFolder, std::string_view dosName) {
  std::optional<EntryName> wanted = SpelledName(dosName);
  if (!wanted) return std::nullopt;
  for (const Named& entry : Of(hostFolder))
    if (entry.dosName == *wanted) return entry.hostName;
  return std::nullopt;
}

std::optional<EntryName> ShortNames::DosName(const std::string& hostFolder, std::string_view hostName) {
  for (const Named& entry : Of(hostFolder))
    if (entry.hostName == hostName) return entry.dosName;
  return std::nullopt;
}

}  // namespace sim
