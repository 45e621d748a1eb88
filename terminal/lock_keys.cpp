#include "terminal/lock_keys.h"

#include <linux/kd.h>
#include <sys/ioctl.h>

#include "pc/sim/bios/data_area.h"

namespace host {

void LockKeys::Show(sim::Machine& machine) {
  if (!known_) return;
  char lights = 0;
  if (ioctl(fd_, KDGKBLED, &lights) != 0) {
    known_ = false;  // not a Linux console
    return;
  }
  constexpr uint8_t kNumLock = 0x20, kCapsLock = 0x40;
  pc::FarPtr flagsAt = sim::bda::At(sim::bda::kShiftFlags);
  uint8_t flags = machine.memory().Byte(flagsAt) & ~(kNumLock | kCapsLock);
  if (lights & K_NUMLOCK) flags |= kNumLock;
  if (lights & K_CAPSLOCK) flags |= kCapsLock;
  machine.memory().SetByte(flagsAt, flags);
}

}  // namespace host
