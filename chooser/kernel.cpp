#include "chooser/kernel.h"

#include "chooser/key_buffer.h"
#include "pc/dos.h"

namespace chooser {
namespace {

// The kernel's handlers of Ctrl+Break, Ctrl-C and critical errors in place of the
// interrupted program's, written straight into the vector table (a DOS call could meet
// a Ctrl-C before they are in place), and the program's put back afterwards.
void TakeBreakVectors() {
  for (uint8_t vector = 0; vector < kBreakVectors; ++vector) {
    auto breakVector = static_cast<BreakVector>(vector);
    far_place::Far entry{VectorEntry(kBreakInterruptNumber[vector])};
    pc::FarPtr ours = BreakHandler(breakVector).Get();
    pc::DisableInterrupts();
    SavedBreakHandler(breakVector).Set(far_place::Read<pc::FarPtr>(entry));
    far_place::Write(entry, ours);
    pc::EnableInterrupts();
  }
}

void GiveBackBreakVectors() {
  for (uint8_t vector = 0; vector < kBreakVectors; ++vector) {
    WriteVectorEntry(kBreakInterruptNumber[vector], SavedBreakHandler(static_cast<BreakVector>(vector)).Get());
  }
}

// The pop-up's steps as this copy's process: the interrupted program's process and
// disk transfer address noted, DOS's current process made this copy's, the routine, and
// the interrupted program's given back.
void RunRoutine() {
  if (savedPsp.Get() == 0) {
    savedDta.Set(dos::GetDiskTransferAddress());
    savedPsp.Set(dos::GetProcess());
    dos::SetProcess(ownPsp.Get());
  }
  pc::CallRoutine(popUpRoutine.Get());
  if (uint16_t psp = savedPsp.Get()) {
    dos::SetProcess(psp);
    savedPsp.Set(0);
    dos::SetDiskTransferAddress(savedDta.Get());
  }
}

}  // namespace

void StartKernel() {
  // The kernel's data lies where DOS put the command line's file control blocks and
  // tail, which the run has read by now: every flag, counter and word starts at zero.
  for (uint16_t offset = 0; offset < pc::kProgramDataSize; ++offset) pc::PokeDataByte(offset, 0);
  ownPsp.Set(dos::CurrentPsp());
  dos::Version version = dos::GetVersion();
  dosVersion.Set(static_cast<uint16_t>(version.minor << 8 | version.major));
  dos::ShrinkToImage();
  for (uint8_t vector = 0; vector < kHookedVectors; ++vector) PreviousHandler(HookedVector(vector)).Set(kNotHooked);
}

bool InstallHooks(uint16_t hotKey, pc::Routine routine) {
  if (!(PreviousHandler(kDos).Get() == kNotHooked)) return false;
  controlSegment.Set(pc::ProgramData().segment);
  hotKeyScan.Set(static_cast<uint8_t>(hotKey));
  hotKeyShiftMask.Set(static_cast<uint8_t>(hotKey >> 8));
  keyBufferTailAt.Set({0x40, kKeyBufferTail});
  popUpRoutine.Set(pc::RoutineAddress(routine));
  pc::FarPtr inDos = dos::InDosFlagAddress();
  inDosFlag.Set(inDos);
  criticalErrorFlag.Set(dos::CriticalErrorFlagAddress(inDos));
  for (uint8_t vector = 0; vector < kBreakVectors; ++vector) {
    BreakHandler(BreakVector(vector)).Set(BreakHandlerAddress(BreakVector(vector)));
  }
  for (HookedVector vector : kHookingOrder) {
    uint8_t number = kInterruptNumber[vector];
    PreviousHandler(vector).Set(dos::GetVector(number));
    dos::SetVector(number, HookAddress(vector));
  }
  return true;
}

void InvertMark(pc::FarPtr bannerText) {
  for (uint16_t i = 0; i < 2; ++i) pc::PokeByte(bannerText.Plus(i), static_cast<uint8_t>(~pc::PeekByte(bannerText.Plus(i))));
}

void StayResident(pc::FarPtr bannerText) {
  InvertMark(bannerText);
  interruptedPsp.Set(kResidentNoPopUpYet);
  dos::KeepResident(0, pc::ImageParagraphs());
}

bool DosLetsUsIn() {
  if (pc::PeekByte(criticalErrorFlag.Get()) != 0) return false;
  // A console call is one level of DOS; more is DOS inside something else as well. (A
  // console call that DOS left behind as it ended the program leaves the flag set until
  // the next other call clears it.)
  uint8_t inDos = pc::PeekByte(inDosFlag.Get());
  return inDos == 0 || (inDos == 1 && dosConsoleCall.Get() == kInConsoleCall);
}

void PopUp() {
  inPopUp.Set(kInPopUp);
  pc::EnableInterrupts();
  if (interruptedPsp.Get() != 0) {
    TakeBreakVectors();
    interruptedPsp.Set(dos::GetProcess());
    RunRoutine();
    GiveBackBreakVectors();
  }
  // No request outlives the pop-up: a hot key meanwhile was the bar's.
  pc::DisableInterrupts();
  popUpPending.Set(0);
  inPopUp.Set(0);
  pc::EnableInterrupts();
}

}  // namespace chooser
