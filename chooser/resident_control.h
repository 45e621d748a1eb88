// The resident kernel's state, in the program's own data so that its interrupt
// handlers find it and a removing run reads a resident copy's: `ResidentControl`, kept
// with the handlers, then the kernel's words.
#pragma once

#include <cstdint>

#include "chooser/far_variable.h"
#include "pc/pc.h"

namespace chooser {

// The hooked interrupts, in the order of their previous handlers in `ResidentControl`.
enum HookedVector : uint8_t {
  kTimer,
  kKeyboard,
  kVideo,
  kDisk,
  kSerial,
  kKeyboardServices,
  kPrinter,
  kDos,
  kAbsoluteDiskRead,
  kAbsoluteDiskWrite,
  kDosIdle,
  kHookedVectors,
};
inline constexpr uint8_t kInterruptNumber[kHookedVectors] = {0x08, 0x09, 0x10, 0x13, 0x14, 0x16,
                                                             0x17, 0x21, 0x25, 0x26, 0x28};

// Where the vector table keeps vector n, for the kernel to read and write it itself,
// with interrupts disabled.
constexpr pc::FarPtr VectorEntry(uint8_t number) { return {0, static_cast<uint16_t>(number * 4)}; }
// Puts a handler into vector n of the vector table, with interrupts disabled around it
// so that no interrupt finds the vector half written.
inline void WriteVectorEntry(uint8_t number, pc::FarPtr handler) {
  pc::DisableInterrupts();
  far_place::Write(far_place::Far{VectorEntry(number)}, handler);
  pc::EnableInterrupts();
}

// A previous handler of FFFF:FFFF: the vector is not hooked.
inline constexpr pc::FarPtr kNotHooked{0xFFFF, 0xFFFF};

// While a pop-up runs, the kernel's own handlers of Ctrl+Break (1Bh), Ctrl-C (23h) and
// critical errors (24h) take the interrupted program's place: DOS, which ends the
// current process on a Ctrl-C, would otherwise end this copy under its own vectors.
enum BreakVector : uint8_t { kCtrlBreak, kControlC, kCriticalError, kBreakVectors };
inline constexpr uint8_t kBreakInterruptNumber[kBreakVectors] = {0x1B, 0x23, 0x24};

inline constexpr uint8_t kInPopUp = 0xFF;
inline constexpr uint8_t kInConsoleCall = 0xFF;
inline constexpr uint16_t kResidentNoPopUpYet = 0xFFFF;
// Timer ticks that a hot key's request waits for a safe moment: about a second.
inline constexpr uint8_t kRequestTicks = 18;

namespace layout {

// ResidentControl, its fields in this order.
inline constexpr uint16_t kPreviousHandlers = 0x00;
inline constexpr uint16_t kInDosFlag = kPreviousHandlers + 4 * kHookedVectors;
inline constexpr uint16_t kCriticalErrorFlag = kInDosFlag + 4;
inline constexpr uint16_t kPopUpRoutine = kCriticalErrorFlag + 4;
inline constexpr uint16_t kBiosBusy = kPopUpRoutine + 2;
inline constexpr uint16_t kInPopUp = kBiosBusy + 1;
inline constexpr uint16_t kDosConsoleCall = kInPopUp + 1;
inline constexpr uint16_t kHotKeyScan = kDosConsoleCall + 1;
inline constexpr uint16_t kHotKeyShiftMask = kHotKeyScan + 1;
inline constexpr uint16_t kPopUpPending = kHotKeyShiftMask + 1;
inline constexpr uint16_t kKeyBufferTailAt = kPopUpPending + 1;

// The kernel's words.
inline constexpr uint16_t kOwnPsp = 0x40;
inline constexpr uint16_t kDosVersion = kOwnPsp + 2;
inline constexpr uint16_t kInterruptedPsp = kDosVersion + 2;
inline constexpr uint16_t kSavedPsp = kInterruptedPsp + 2;
inline constexpr uint16_t kSavedDta = kSavedPsp + 2;
inline constexpr uint16_t kEnvLookupMode = kSavedDta + 4;
inline constexpr uint16_t kControlSegment = kEnvLookupMode + 2;
inline constexpr uint16_t kSavedBreakHandlers = kControlSegment + 2;
inline constexpr uint16_t kBreakHandlers = kSavedBreakHandlers + 4 * kBreakVectors;
inline constexpr uint16_t kEnd = kBreakHandlers + 4 * kBreakVectors;

static_assert(kKeyBufferTailAt + 4 <= kOwnPsp);

}  // namespace layout

inline FarVariable<pc::FarPtr> PreviousHandler(HookedVector vector) {
  return FarVariable<pc::FarPtr>(static_cast<uint16_t>(layout::kPreviousHandlers + 4 * vector));
}
inline constexpr FarVariable<pc::FarPtr> inDosFlag{layout::kInDosFlag};
inline constexpr FarVariable<pc::FarPtr> criticalErrorFlag{layout::kCriticalErrorFlag};
inline constexpr FarVariable<uint16_t> popUpRoutine{layout::kPopUpRoutine};
inline constexpr FarVariable<uint8_t> biosBusy{layout::kBiosBusy};
inline constexpr FarVariable<uint8_t> inPopUp{layout::kInPopUp};
inline constexpr FarVariable<uint8_t> dosConsoleCall{layout::kDosConsoleCall};
inline constexpr FarVariable<uint8_t> hotKeyScan{layout::kHotKeyScan};
inline constexpr FarVariable<uint8_t> hotKeyShiftMask{layout::kHotKeyShiftMask};
inline constexpr FarVariable<uint8_t> popUpPending{layout::kPopUpPending};
// The far address of the BIOS's keyboard buffer tail, the word the keyboard's primitive
// watches.
inline constexpr FarVariable<pc::FarPtr> keyBufferTailAt{layout::kKeyBufferTailAt};

inline constexpr FarVariable<uint16_t> ownPsp{layout::kOwnPsp};
// Major version in the low byte, minor in the high byte, as function 30h gives them.
inline constexpr FarVariable<uint16_t> dosVersion{layout::kDosVersion};
inline constexpr FarVariable<uint16_t> interruptedPsp{layout::kInterruptedPsp};
inline constexpr FarVariable<uint16_t> savedPsp{layout::kSavedPsp};
inline constexpr FarVariable<pc::FarPtr> savedDta{layout::kSavedDta};
inline constexpr FarVariable<uint16_t> envLookupMode{layout::kEnvLookupMode};
inline constexpr FarVariable<uint16_t> controlSegment{layout::kControlSegment};
inline FarVariable<pc::FarPtr> SavedBreakHandler(BreakVector vector) {
  return FarVariable<pc::FarPtr>(static_cast<uint16_t>(layout::kSavedBreakHandlers + 4 * vector));
}
// The kernel's own, worked out once as it hooks, so that a pop-up only copies them.
inline FarVariable<pc::FarPtr> BreakHandler(BreakVector vector) {
  return FarVariable<pc::FarPtr>(static_cast<uint16_t>(layout::kBreakHandlers + 4 * vector));
}

}  // namespace chooser
