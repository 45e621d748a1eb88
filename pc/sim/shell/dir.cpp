// DIR: the entries of a directory that a name or pattern selects, one a line with size,
// date and time, or five a line with /W; /P waits for a key after each screenful.
#include <cstdio>
#include <vector>

#include "pc/dos.h"
#include "pc/pc.h"
#include "pc/sim/shell/shell.h"
#include "pc/sim/dos/directory_entries.h"

namespace sim::command {
namespace {

constexpr int kLinesPerScreen = 23;
constexpr int kWideColumns = 5;

// What find first and next leave in the disk transfer area.
struct Found {
  std::string name;
  uint8_t attributes = 0;
  uint16_t time = 0, date = 0;
  uint32_t size = 0;
};

// Find first (4Eh) with the pattern, then find next (4Fh) until DOS has no more.
std::vector<Found> Search(const std::string& pattern, uint8_t attributes) {
  std::vector<Found> found;
  pc::FarPtr dta = dos::GetDiskTransferAddress();
  for (dos::Result got = dos::FindFirst(pattern, attributes); got.Ok(); got = dos::FindNext()) {
    Found entry;
    entry.name = FoundName();
    entry.attributes = pc::PeekByte(dta.Plus(0x15));
    entry.time = pc::PeekWord(dta.Plus(0x16));
    entry.date = pc::PeekWord(dta.Plus(0x18));
    entry.size = pc::PeekWord(dta.Plus(0x1A)) | static_cast<uint32_t>(pc::PeekWord(dta.Plus(0x1C))) << 16;
    found.push_back(entry);
  }
  return found;
}

bool HasWildCards(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// The pattern that DIR searches with: everything in a directory that the name names,
// all extensions of a name given without one, and the whole current directory for none.
std::string PatternOf(const std::string& name) {
  if (name.empty()) return "*.*";
  bool bare = name.back() == '\\' || name.back() == '/' || name.back() == ':';
  if (bare) return name + "*.*";
  if (!HasWildCards(name)) {
    std::vector<Found> named = Search(name, kDirectory);
    if (!named.empty() && (named.front().attributes & kDirectory)) return name + "\\*.*";
    if (name == "." || name == "..") return name + "\\*.*";
  }
  size_t last = name.find_last_of("\\/:");
  std::string lastPart = last == std::string::npos ? name : name.substr(last + 1);
  return lastPart.find('.') == std::string::npos ? name + ".*" : name;
}

std::string Line(const Found& entry) {
  size_t dot = entry.name[0] == '.' ? std::string::npos : entry.name.find('.');  // "." and ".." are names
  std::string base = entry.name.substr(0, dot);
  std::string extension = dot == std::string::npos ? "" : entry.name.substr(dot + 1);
  char size[16];
  if (entry.attributes & kDirectory) {
    std::snprintf(size, sizeof size, " <DIR>    ");
  } else {
    std::snprintf(size, sizeof size, "%10lu", static_cast<unsigned long>(entry.size));
  }
  int hour = entry.time >> 11;
  char line[64];
  std::snprintf(line, sizeof line, "%-8s %-3s%s %02d-%02d-%02d  %2d:%02d%c\r\n", base.c_str(), extension.c_str(), size,
                (entry.date >> 5) & 15, entry.date & 31, (1980 + (entry.date >> 9)) % 100, hour % 12 == 0 ? 12 : hour % 12,
                (entry.time >> 5) & 63, hour < 12 ? 'a' : 'p');
  return line;
}

std::string WideCell(const Found& entry) {
  std::string name = entry.attributes & kDirectory ? "[" + entry.name + "]" : entry.name;
  name.resize(16, ' ');
  return name;
}

uint32_t BytesFree() {
  pc::Regs regs;
  regs.ax = 0x3600;
  pc::intr(0x21, regs);
  if (regs.ax == 0xFFFF) return 0;
  return uint32_t{regs.ax} * regs.bx * regs.cx;
}

// Counts the lines written, and after each screenful asks for a key when asked to.
class Pager {
 public:
  explicit Pager(bool pausing) : pausing_(pausing) {}
  void Line(const std::string& text) {
    Print(text);
    if (pausing_ && ++lines_ == kLinesPerScreen) {
      Print("Press any key to continue . . .");
      ReadKey();
      Print("\r\n");
      lines_ = 0;
    }
  }

 private:
  bool pausing_;
  int lines_ = 0;
};

}  // namespace

void Dir(Shell&, const std::string& arguments) {
  bool wide = false, pausing = false;
  std::string name;
  for (size_t at = 0; at < arguments.size();) {
    if (arguments[at] == ' ' || arguments[at] == '\t') {
      ++at;
    } else if (arguments[at] == '/') {
      char option = at + 1 < arguments.size() ? Capital(arguments[at + 1]) : ' ';
      if (option == 'W') {
        wide = true;
      } else if (option == 'P') {
        pausing = true;
      } else {
        return PrintError("Invalid switch - /" + std::string(1, option) + "\r\n");
      }
      at += 2;
    } else {
      size_t end = arguments.find_first_of(" \t/", at);
      if (end == std::string::npos) end = arguments.size();
      if (!name.empty()) return PrintError("Too many parameters - " + arguments.substr(at, end - at) + "\r\n");
      name = arguments.substr(at, end - at);
      at = end;
    }
  }

  std::string pattern = PatternOf(name);
  std::string whole = WholePath(pattern);
  if (whole.empty()) return PrintError(kNoSuchDrive);
  std::string folder = whole.substr(0, whole.find_last_of('\\'));
  if (folder.size() == 2) folder += '\\';
  Pager pager(pausing);
  pager.Line("\r\n");
  pager.Line(" Volume in drive C has no label\r\n");
  pager.Line(" Directory of " + folder + "\r\n");
  pager.Line("\r\n");
  std::vector<Found> entries = Search(pattern, kDirectory);
  if (entries.empty()) return PrintError("File not found\r\n");
  uint32_t bytes = 0;
  std::string row;
  for (size_t i = 0; i < entries.size(); ++i) {
    bytes += entries[i].size;
    if (!wide) {
      pager.Line(Line(entries[i]));
      continue;
    }
    row += WideCell(entries[i]);
    if ((i + 1) % kWideColumns == 0 || i + 1 == entries.size()) {
      row.erase(row.find_last_not_of(' ') + 1);
      pager.Line(row + "\r\n");
      row.clear();
    }
  }
  char summary[96];
  std::snprintf(summary, sizeof summary, "%9zu file(s) %10lu bytes\r\n", entries.size(), static_cast<unsigned long>(bytes));
  pager.Line(summary);
  std::snprintf(summary, sizeof summary, "%18s%10lu bytes free\r\n", "", static_cast<unsigned long>(BytesFree()));
  pager.Line(summary);
}

}  // namespace sim::command
