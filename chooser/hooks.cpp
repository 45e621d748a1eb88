// What the kernel puts in each vector it hooks: a primitive of the seam, which runs on
// the interrupted code's stack and leaves nothing of this copy's behind when DOS or a
// program leaves it halfway, with the places in ResidentControl it works with and the
// decision it asks for (handlers.h).
#include "chooser/handlers.h"
#include "chooser/kernel.h"

namespace chooser {
namespace {

using Kind = pc::Primitive::Kind;

constexpr uint16_t Previous(HookedVector vector) { return static_cast<uint16_t>(layout::kPreviousHandlers + 4 * vector); }

constexpr pc::Primitive kHooks[kHookedVectors] = {
    {Kind::kThenWhenSet, Previous(kTimer), layout::kPopUpPending, TimerTick},
    {Kind::kThenWhenChanged, Previous(kKeyboard), layout::kKeyBufferTailAt, HotKeyDetection},
    {Kind::kBracket, Previous(kVideo), layout::kBiosBusy},
    {Kind::kBracket, Previous(kDisk), layout::kBiosBusy},
    {Kind::kBracket, Previous(kSerial), layout::kBiosBusy},
    {Kind::kKeyboardServices, Previous(kKeyboardServices), layout::kBiosBusy, IdleAllowed},
    {Kind::kBracket, Previous(kPrinter), layout::kBiosBusy},
    {Kind::kDosServices, Previous(kDos), layout::kDosConsoleCall},
    {Kind::kBracketLeavingFlags, Previous(kAbsoluteDiskRead), layout::kBiosBusy},
    {Kind::kBracketLeavingFlags, Previous(kAbsoluteDiskWrite), layout::kBiosBusy},
    {Kind::kThenWhenSet, Previous(kDosIdle), layout::kPopUpPending, DosIdle},
};

// Ctrl+Break and Ctrl-C ignored, a critical error failed; numbered after the hooks.
constexpr pc::Primitive kBreakHandlers[kBreakVectors] = {{Kind::kIgnore}, {Kind::kIgnore}, {Kind::kFail}};
static_assert(int{kHookedVectors} + kBreakVectors <= pc::kPrimitivePlaces, "a primitive with no place of its own");

}  // namespace

pc::FarPtr HookAddress(HookedVector vector) { return pc::PrimitiveAddress(vector, kHooks[vector]); }

pc::FarPtr BreakHandlerAddress(BreakVector vector) {
  return pc::PrimitiveAddress(static_cast<uint8_t>(int{kHookedVectors} + vector), kBreakHandlers[vector]);
}

}  // namespace chooser
