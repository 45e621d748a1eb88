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

// A previous handler of FFFF:FFFF: the vector is not hooked.
inline constexpr pc::FarPtr kNotHooked{0xFFFF, 0xFFFF};

inline constexpr uint8_t kInPopUp = 0xFF;
inline constexpr uint8_t kInConsoleCall = 0xFF;
inline constexpr uint16_t kOnOwnStack = 0x3FFF;
inline constexpr uint16_t kResidentNoPopUpYet = 0xFFFF;
// Timer ticks that a hot key's request waits for a safe moment: about a second.
inline constexpr uint8_t kRequestTicks = 18;

namespace layout {

// ResidentControl, its fields in this order.
inline constexpr uint16_t kPreviousHandlers = 0x00;
inline constexpr uint16_t kInDosFlag = kPreviousHandlers + 4 * kHookedVectors;
inline constexpr uint16_t kPopUpEntry = kInDosFlag + 4;
inline constexpr uint16_t kInterruptedStack = kPopUpEntry + 4;
inline constexpr uint16_t kBiosBusy = kInterruptedStack + 4;
inline constexpr uint16_t kInPopUp = kBiosBusy + 1;
inline constexpr uint16_t kDosConsoleCall = kInPopUp + 1;
inline constexpr uint16_t kHotKeyScan = kDosConsoleCall + 1;
inline constexpr uint16_t kHotKeyShiftMask = kHotKeyScan + 1;
inline constexpr uint16_t kPopUpPending = kHotKeyShiftMask + 1;

// The kernel's words.
inline constexpr uint16_t kOwnPsp = 0x40;
inline constexpr uint16_t kDosVersion = kOwnPsp + 2;
inline constexpr uint16_t kOwnStackTop = kDosVersion + 2;
inline constexpr uint16_t kInterruptedPsp = kOwnStackTop + 2;
inline constexpr uint16_t kStackSwitched = kInterruptedPsp + 2;
inline constexpr uint16_t kSavedPsp = kStackSwitched + 2;
inline constexpr uint16_t kSavedDta = kSavedPsp + 2;
inline constexpr uint16_t kEnvLookupMode = kSavedDta + 4;
inline constexpr uint16_t kControlSegment = kEnvLookupMode + 2;
inline constexpr uint16_t kEnd = kControlSegment + 2;

static_assert(kPopUpPending < kOwnPsp);

}  // namespace layout

inline FarVariable<pc::FarPtr> PreviousHandler(HookedVector vector) {
  return FarVariable<pc::FarPtr>(static_cast<uint16_t>(layout::kPreviousHandlers + 4 * vector));
}
inline constexpr FarVariable<pc::FarPtr> inDosFlag{layout::kInDosFlag};
inline constexpr FarVariable<pc::FarPtr> popUpEntry{layout::kPopUpEntry};
inline constexpr FarVariable<pc::FarPtr> interruptedStack{layout::kInterruptedStack};
inline constexpr FarVariable<uint8_t> biosBusy{layout::kBiosBusy};
inline constexpr FarVariable<uint8_t> inPopUp{layout::kInPopUp};
inline constexpr FarVariable<uint8_t> dosConsoleCall{layout::kDosConsoleCall};
inline constexpr FarVariable<uint8_t> hotKeyScan{layout::kHotKeyScan};
inline constexpr FarVariable<uint8_t> hotKeyShiftMask{layout::kHotKeyShiftMask};
inline constexpr FarVariable<uint8_t> popUpPending{layout::kPopUpPending};

inline constexpr FarVariable<uint16_t> ownPsp{layout::kOwnPsp};
// Major version in the low byte, minor in the high byte, as function 30h gives them.
inline constexpr FarVariable<uint16_t> dosVersion{layout::kDosVersion};
inline constexpr FarVariable<uint16_t> ownStackTop{layout::kOwnStackTop};
inline constexpr FarVariable<uint16_t> interruptedPsp{layout::kInterruptedPsp};
inline constexpr FarVariable<uint16_t> stackSwitched{layout::kStackSwitched};
inline constexpr FarVariable<uint16_t> savedPsp{layout::kSavedPsp};
inline constexpr FarVariable<pc::FarPtr> savedDta{layout::kSavedDta};
inline constexpr FarVariable<uint16_t> envLookupMode{layout::kEnvLookupMode};
inline constexpr FarVariable<uint16_t> controlSegment{layout::kControlSegment};

}  // namespace chooser
