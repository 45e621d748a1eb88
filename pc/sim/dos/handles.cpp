// The services that work on the handles themselves: what a handle leads to (44h 00h), a
// second handle to the same file (45h), and a handle made to lead where another one
// does (46h), with which a command interpreter points standard input or output at a
// file and back again; and a file of a name of DOS's own making (5Ah), as a pipe's.
#include <cstdio>

#include "pc/sim/bios/data_area.h"
#include "pc/sim/dos/dos.h"

namespace sim {
namespace {

constexpr uint16_t kInvalidFunction = 1, kTooManyFiles = 4, kInvalidHandle = 6, kFileExists = 80;

}  // namespace

bool Dos::HandleHandles(pc::Regs& r) {
  if (r.ah() < 0x44 || r.ah() > 0x46) return false;
  auto fail = [&r](uint16_t error) {
    r.ax = error;
    r.SetCarry(true);
    return true;
  };
  std::optional<int> file = FileOfHandle(r.bx);
  if (!file) return fail(kInvalidHandle);
  switch (r.ah()) {
    case 0x44:
      if (r.al() != 0x00) return fail(kInvalidFunction);
      r.dx = files_.DeviceInformation(*file);
      return true;
    case 0x45: {
      int handle = NewHandle(*file);
      if (handle < 0) return fail(kTooManyFiles);
      files_.AddReference(*file);
      r.ax = static_cast<uint16_t>(handle);
      return true;
    }
    default: {  // 46h: CX leads where BX does, closed first when it was open
      if (r.cx >= kHandles) return fail(kInvalidHandle);
      if (r.cx == r.bx) return true;
      if (std::optional<int> old = FileOfHandle(r.cx)) files_.Close(*old);
      files_.AddReference(*file);
      m_.memory().SetByte(HandleSlot(currentPsp_, r.cx), static_cast<uint8_t>(*file));
      return true;
    }
  }
}

FileTable::Outcome Dos::CreateTemporaryFile(pc::Regs& r) {
  // A name from the clock, as DOS makes one, and the next where a file has it already.
  std::string folder = TextAt({r.ds, r.dx});
  uint32_t ticks = m_.memory().Dword(bda::At(bda::kTickCount));
  for (uint32_t attempt = 0;; ++attempt) {
    char name[9];
    std::snprintf(name, sizeof name, "%08X", static_cast<unsigned>(ticks + attempt));
    FileTable::Outcome made = files_.Create(folder + name, r.cx, true);
    if (made.error == kFileExists) continue;
    if (!made.error) PutText(pc::FarPtr{r.ds, r.dx}.Plus(static_cast<uint16_t>(folder.size())), name);
    return made;
  }
}

}  // namespace sim
