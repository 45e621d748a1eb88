#include "chooser/resident_copy.h"

#include "chooser/chooser_settings.h"
#include "chooser/kernel.h"
#include "pc/dos.h"

namespace chooser {
namespace {

// The keyboard first: once its vector is back, the hot key no longer works.
constexpr HookedVector kRemovalOrder[kHookedVectors] = {
    kKeyboard, kTimer, kVideo, kDisk, kSerial, kKeyboardServices, kPrinter, kDos, kAbsoluteDiskRead, kAbsoluteDiskWrite,
    kDosIdle};

bool SameBanner(uint16_t segment, pc::FarPtr own) {
  pc::FarPtr other = bannerText.In(segment);
  for (uint16_t i = 0; i < kBannerLength; ++i) {
    if (pc::PeekByte(other.Plus(i)) != pc::PeekByte(own.Plus(i))) return false;
  }
  return true;
}

bool PutBackVectors(uint16_t control) {
  for (HookedVector vector : kRemovalOrder) {
    pc::FarPtr previous = PreviousHandler(vector).GetIn(control);
    if (previous == kNotHooked) continue;
    pc::FarPtr ours{control, HookAddress(vector).offset};
    if (!(far_place::Read<pc::FarPtr>(far_place::Far{VectorEntry(kInterruptNumber[vector])}) == ours)) return false;
    WriteVectorEntry(kInterruptNumber[vector], previous);
    PreviousHandler(vector).SetIn(control, kNotHooked);
  }
  return true;
}

// Visits the blocks of DOS's memory chain, upper memory's too where there is some: the
// chain is walked with upper memory linked, and the link is put back as it was. The
// next block's place is read before `visit` (which may free the block, joining it to
// its free neighbours); `visit` returns false to stop. False when it stopped.
template <typename Visit>
bool VisitMemoryBlocks(Visit visit) {
  dos::Result linked = dos::UpperMemoryLink();
  if (linked.Ok()) dos::LinkUpperMemory(true);
  bool visitedAll = true;
  for (uint16_t block = dos::FirstMemoryBlock();;) {
    uint8_t kind = pc::PeekByte({block, 0});
    auto next = static_cast<uint16_t>(block + pc::PeekWord({block, 3}) + 1);
    if (!visit(block)) {
      visitedAll = false;
      break;
    }
    if (kind != 'M') break;
    block = next;
  }
  if (linked.Ok()) dos::LinkUpperMemory(linked.value != 0);
  return visitedAll;
}

uint16_t Owner(uint16_t block) { return pc::PeekWord({block, 1}); }

// Frees every block the resident copy's process owns: its program, its environment and
// its save block, in upper memory too, where a copy loaded high keeps them.
bool FreeBlocksOf(uint16_t psp) {
  return VisitMemoryBlocks(
      [psp](uint16_t block) { return Owner(block) != psp || dos::FreeMemory(static_cast<uint16_t>(block + 1)).Ok(); });
}

// A copy that memory below this one does not hold: one loaded high, or above this one.
// Such a copy's program is a block of its own process, as DOS loads a program.
uint16_t FindCopyAnywhereInTheChain(pc::FarPtr own) {
  uint16_t found = 0;
  VisitMemoryBlocks([&](uint16_t block) {
    auto segment = static_cast<uint16_t>(block + 1);
    if (Owner(block) == segment && segment != own.segment && SameBanner(segment, own)) found = segment;
    return found == 0;
  });
  return found;
}

}  // namespace

uint16_t FindResidentCopy() {
  pc::FarPtr own = bannerText.Here();
  bool resident = interruptedPsp.Get() != 0;
  if (!resident) InvertMark(own);
  uint16_t found = 0;
  uint16_t ownSegment = pc::ProgramData().segment;
  for (auto segment = static_cast<uint16_t>(dos::FirstMemoryBlock() + 1); segment < ownSegment; ++segment) {
    if (SameBanner(segment, own)) {
      found = segment;
      break;
    }
  }
  if (found == 0) found = FindCopyAnywhereInTheChain(own);
  if (!resident) InvertMark(own);
  return found;
}

bool RemoveResidentCopy(uint16_t resident) {
  if (!PutBackVectors(controlSegment.GetIn(resident))) return false;
  uint16_t current = dos::GetProcess();
  dos::SetProcess(ownPsp.GetIn(resident));
  bool freed = FreeBlocksOf(ownPsp.GetIn(resident));
  if (freed) InvertMark(bannerText.In(resident));
  dos::SetProcess(current);
  return freed;
}

}  // namespace chooser
