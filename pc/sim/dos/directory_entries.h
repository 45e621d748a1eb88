// A host folder as DOS's directory searches see it: entries with names of eight and
// three characters in capitals, attributes, DOS dates and times and sizes; and the
// 11-character search templates that those names are matched against.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

inline constexpr uint8_t kReadOnly = 0x01, kHidden = 0x02, kSystem = 0x04, kVolumeLabel = 0x08, kDirectory = 0x10,
                         kArchive = 0x20;

// A name as a directory entry holds it: eight characters of name, three of extension,
// blank-filled ("AUTOEXECBAT", "README     ").
using EntryName = std::array<char, 11>;

struct DirectoryEntry {
  EntryName name;
  uint8_t attributes = 0;
  uint16_t time = 0, date = 0;  // DOS's packed forms
  uint32_t size = 0;
};

class ShortNames;

// The entries of a folder: "." and ".." unless it is the drive's root, and its files and
// folders by their DOS names (see ShortNames), not yet in DOS's order (SortEntries). A
// host name that begins with a dot is hidden, as the host's listings hide it; anything
// that is neither a file nor a folder has no entry.
std::vector<DirectoryEntry> ListDirectory(const std::string& hostFolder, bool isRoot, ShortNames& names);

// DOS's order of a folder's entries: "." and ".." first, then by name.
void SortEntries(std::vector<DirectoryEntry>& entries);

// A name or wild-card pattern ("*.BAT", "PALAVER.CN?", "*") as DOS turns it into a
// template: capitals, "*" filling its part with "?", parts cut to eight and three.
EntryName SearchTemplate(std::string_view pattern);
bool Matches(const EntryName& searchTemplate, const EntryName& name);
// Whether an entry is found by a search with these attributes: an ordinary file always,
// a hidden, system or directory entry only when the search asks for it.
bool AttributesMatch(uint8_t searchAttributes, uint8_t entryAttributes);

// "AUTOEXEC.BAT", "README", "."
std::string DisplayName(const EntryName& name);

}  // namespace sim
