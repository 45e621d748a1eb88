#include "chooser/kernel.h"

#include "pc/dos.h"

namespace chooser {
namespace {

// The pop-up's steps on the program's own stack: the interrupted program's process
// noted, DOS's current process made this copy's, and on to the routine.
void EnterRoutine() {
  if (savedPsp.Get() == 0) {
    savedDta.Set(dos::GetDiskTransferAddress());
    savedPsp.Set(dos::GetProcess());
    dos::SetProcess(ownPsp.Get());
  }
  pc::EnableInterrupts();
  pc::Regs regs;
  pc::CallHandler(popUpEntry.Get(), regs);
}

void ContinueOnOwnStack() {
  stackSwitched.Set(kOnOwnStack);
  pc::EnableInterrupts();
  interruptedPsp.Set(dos::GetProcess());
  EnterRoutine();
}

}  // namespace

void StartKernel() {
  ownPsp.Set(dos::CurrentPsp());
  dos::Version version = dos::GetVersion();
  dosVersion.Set(static_cast<uint16_t>(version.minor << 8 | version.major));
  dos::ShrinkToImage();
  ownStackTop.Set(pc::StackPointer().offset);
  for (uint8_t vector = 0; vector < kHookedVectors; ++vector) PreviousHandler(HookedVector(vector)).Set(kNotHooked);
  for (const FarVariable<uint8_t>& counter : {biosBusy, inPopUp, dosConsoleCall, popUpPending}) counter.Set(0);
  for (const FarVariable<uint16_t>& word : {interruptedPsp, stackSwitched, savedPsp, envLookupMode}) word.Set(0);
}

bool InstallHooks(uint16_t hotKey, pc::Handler routine) {
  if (!(PreviousHandler(kDos).Get() == kNotHooked)) return false;
  controlSegment.Set(pc::ProgramData().segment);
  hotKeyScan.Set(static_cast<uint8_t>(hotKey));
  hotKeyShiftMask.Set(static_cast<uint8_t>(hotKey >> 8));
  popUpEntry.Set(pc::HandlerAddress(routine));
  inDosFlag.Set(dos::InDosFlagAddress());
  for (HookedVector vector : kHookingOrder) {
    uint8_t number = kInterruptNumber[vector];
    PreviousHandler(vector).Set(dos::GetVector(number));
    dos::SetVector(number, pc::HandlerAddress(HandlerOf(vector)));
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

void PopUp() {
  inPopUp.Set(kInPopUp);
  pc::EnableInterrupts();
  if (interruptedPsp.Get() != 0) {
    pc::DisableInterrupts();
    if (stackSwitched.Get() != kOnOwnStack) {
      pc::RunOnStack({pc::ProgramData().segment, ownStackTop.Get()}, interruptedStack.Here(), ContinueOnOwnStack);
    } else {
      EnterRoutine();
    }
  }
  // The flags as PopUp found them: interrupts enabled.
  pc::EnableInterrupts();
  inPopUp.Set(0);
}

pc::HandlerEnd ReturnFromPopUp() {
  if (uint16_t psp = savedPsp.Get()) {
    dos::SetProcess(psp);
    savedPsp.Set(0);
    dos::SetDiskTransferAddress(savedDta.Get());
  }
  if (stackSwitched.Get() == kOnOwnStack) {
    pc::DisableInterrupts();
    stackSwitched.Set(0);
    pc::ReturnToStack(interruptedStack.Get());
  }
  return pc::kReturnFromInterrupt;
}

}  // namespace chooser
