// DOS's directory services on drive C:: find first and next (4Eh, 4Fh) through the
// disk transfer area, the current directory (47h, 3Bh), a name's whole path (60h), the
// drives (0Eh) and the free space (36h).
#include <sys/statvfs.h>

#include <algorithm>
#include <filesystem>

#include "pc/sim/dos/dos.h"
#include "pc/sim/dos/directory_entries.h"

namespace sim {
namespace {

constexpr uint16_t kFileNotFound = 2, kPathNotFound = 3, kInvalidDrive = 15, kNoMoreFiles = 18;
constexpr uint8_t kDriveC = 3;  // drives counted from A: = 1, 0 being the current one
constexpr uint8_t kDrives = 3;  // A:, B: and C:, of which only C: is there

// What a search keeps in the first 21 bytes of the disk transfer area between its
// calls, where DOS keeps it: the drive, the template, the attributes asked for, the
// next entry to look at and the directory (here: its place in the list of folders
// searched, where DOS keeps the directory's first cluster).
namespace search {
constexpr uint16_t kDrive = 0x00, kTemplate = 0x01, kAttributes = 0x0C, kNextEntry = 0x0D, kDirectory = 0x0F;
}  // namespace search
// And what it found.
namespace found {
constexpr uint16_t kAttributes = 0x15, kTime = 0x16, kDate = 0x18, kSize = 0x1A, kName = 0x1E;
constexpr size_t kNameBytes = 13;  // "NAME.EXT" and zeros after it
}  // namespace found

// A FAT disk of 32 KiB clusters, of which DOS counts at most 65524: what the host's disk
// has, up to the 2 GiB that DOS can tell.
constexpr uint16_t kBytesPerSector = 512, kSectorsPerCluster = 64;
constexpr uint64_t kClusterBytes = uint64_t{kBytesPerSector} * kSectorsPerCluster, kMostClusters = 65524;

bool IsDrive(uint8_t drive) { return drive == 0 || drive == kDriveC; }

}  // namespace

bool Dos::HandleDirectories(pc::Regs& r) {
  auto fail = [&r](uint16_t error) {
    r.ax = error;
    r.SetCarry(true);
    return true;
  };
  HostFolderDrive& drive = files_.drive();
  switch (r.ah()) {
    case 0x0E:
      r.SetAl(kDrives);
      return true;
    case 0x3B: {
      std::string name = TextAt({r.ds, r.dx});
      if (uint16_t error = drive.ChangeDirectory(name)) {
        if (!files_.programs().HoldsFolder(drive.WholePath(name))) return fail(error);
        drive.EnterFolderOffHost(name);
      }
      return true;
    }
    case 0x47: {
      if (!IsDrive(r.dl())) return fail(kInvalidDrive);
      std::string directory = drive.CurrentDirectory().substr(0, 63);
      PutText({r.ds, r.si}, directory);
      r.ax = 0x0100;
      return true;
    }
    case 0x60: {
      std::string whole = drive.WholePath(TextAt({r.ds, r.si}));
      if (whole.empty() || whole.size() > 127) return fail(kPathNotFound);
      PutText({r.es, r.di}, whole);
      return true;
    }
    case 0x36: {
      struct statvfs disk;
      if (!IsDrive(r.dl()) || statvfs(drive.root().c_str(), &disk) != 0) {
        r.ax = 0xFFFF;
        return true;
      }
      auto clusters = [](uint64_t blocks, uint64_t blockSize) {
        return static_cast<uint16_t>(std::min(blocks * blockSize / kClusterBytes, kMostClusters));
      };
      r.ax = kSectorsPerCluster;
      r.bx = clusters(disk.f_bavail, disk.f_frsize);
      r.cx = kBytesPerSector;
      r.dx = clusters(disk.f_blocks, disk.f_frsize);
      return true;
    }
    case 0x4E:
    case 0x4F: break;
    default: return false;
  }

  if (r.ah() == 0x4E && NotReady(TextAt({r.ds, r.dx}))) {
    FailNotReady(r, false);
    return true;
  }
  WorkOnTheDisk();  // a search reads the directory
  Memory& mem = m_.memory();
  pc::FarPtr area = diskTransferAddress_;
  if (r.ah() == 0x4E) {
    std::string pattern = TextAt({r.ds, r.dx});
    size_t cut = pattern.find_last_of("\\/:");
    std::string folder = cut == std::string::npos ? "." : pattern.substr(0, cut + 1);
    std::string name = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
    if (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/') && folder[folder.size() - 2] != ':') folder.pop_back();
    if (folder.back() == ':') folder += '.';
    SearchedFolder searched{drive.WholePath(folder), drive.HostPath(folder)};
    if (searched.whole.empty() ||
        (!std::filesystem::is_directory(searched.host) && !files_.programs().HoldsFolder(searched.whole)))
      return fail(kPathNotFound);
    if (name.empty()) return fail(kFileNotFound);
    auto known = std::find(searchedFolders_.begin(), searchedFolders_.end(), searched);
    if (known == searchedFolders_.end()) known = searchedFolders_.insert(searchedFolders_.end(), searched);
    mem.SetByte(area.Plus(search::kDrive), kDriveC);
    EntryName searchTemplate = SearchTemplate(name);
    for (uint16_t i = 0; i < searchTemplate.size(); ++i)
      mem.SetByte(area.Plus(static_cast<uint16_t>(search::kTemplate + i)), static_cast<uint8_t>(searchTemplate[i]));
    mem.SetByte(area.Plus(search::kAttributes), r.cl());
    mem.SetWord(area.Plus(search::kNextEntry), 0);
    mem.SetWord(area.Plus(search::kDirectory), static_cast<uint16_t>(known - searchedFolders_.begin()));
  }

  EntryName searchTemplate;
  for (uint16_t i = 0; i < searchTemplate.size(); ++i)
    searchTemplate[i] = static_cast<char>(mem.Byte(area.Plus(static_cast<uint16_t>(search::kTemplate + i))));
  uint8_t attributes = mem.Byte(area.Plus(search::kAttributes));
  uint16_t next = mem.Word(area.Plus(search::kNextEntry));
  uint16_t folder = mem.Word(area.Plus(search::kDirectory));
  if (mem.Byte(area.Plus(search::kDrive)) != kDriveC || folder >= searchedFolders_.size()) return fail(kNoMoreFiles);
  const SearchedFolder& searched = searchedFolders_[folder];
  // Only a volume label is found by a search for labels, and this drive has none.
  if (attributes == kVolumeLabel) return fail(kNoMoreFiles);
  std::vector<DirectoryEntry> entries = ListDirectory(searched.host, drive.IsRoot(searched.host), drive.names());
  files_.programs().AddEntries(searched.whole, entries);
  SortEntries(entries);
  for (size_t i = next; i < entries.size(); ++i) {
    const DirectoryEntry& entry = entries[i];
    if (!Matches(searchTemplate, entry.name) || !AttributesMatch(attributes, entry.attributes)) continue;
    mem.SetWord(area.Plus(search::kNextEntry), static_cast<uint16_t>(i + 1));
    mem.SetByte(area.Plus(found::kAttributes), entry.attributes);
    mem.SetWord(area.Plus(found::kTime), entry.time);
    mem.SetWord(area.Plus(found::kDate), entry.date);
    mem.SetDword(area.Plus(found::kSize), entry.size);
    PutText(area.Plus(found::kName), DisplayName(entry.name), found::kNameBytes);
    r.ax = 0;
    return true;
  }
  mem.SetWord(area.Plus(search::kNextEntry), static_cast<uint16_t>(entries.size()));
  return fail(kNoMoreFiles);
}

}  // namespace sim
