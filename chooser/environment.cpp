#include "chooser/environment.h"

#include "chooser/resident_control.h"
#include "pc/dos.h"
#include "pc/pc.h"

namespace chooser {
namespace {

constexpr uint16_t kParentPsp = 0x16, kEnvironmentSegment = 0x2C;
constexpr uint16_t kBlockOwner = 1;

// DOS before 3.30 gives its primary shell no environment pointer of its own: the
// shell keeps the segment at a place in its prefix's segment that depends on the
// version.
uint16_t PrimaryShellEnvironmentOffset(uint8_t major, uint8_t minor) {
  if (major < 3) return 0x0B1C;
  if (minor < 10) return 0x0B69;
  return minor == 10 ? 0x0BD3 : 0x0C05;
}

uint16_t EnvironmentOf(uint16_t psp) {
  uint16_t version = dosVersion.Get();
  auto major = static_cast<uint8_t>(version), minor = static_cast<uint8_t>(version >> 8);
  bool olderThan330 = major < 3 || (major == 3 && minor < 30);
  bool primaryShell = pc::PeekWord({psp, kParentPsp}) == psp;
  uint16_t offset = primaryShell && olderThan330 ? PrimaryShellEnvironmentOffset(major, minor) : kEnvironmentSegment;
  return pc::PeekWord({psp, offset});
}

}  // namespace

uint16_t SetEnvLookupMode(uint16_t mode) {
  uint16_t old = envLookupMode.Get();
  envLookupMode.Set(mode);
  return old;
}

EnvironmentValue ReadEnvironmentVariable(std::string_view name) {
  uint16_t psp = ownPsp.Get();
  if ((envLookupMode.Get() & kInterruptedProgramsEnvironment) && interruptedPsp.Get() != 0) psp = interruptedPsp.Get();
  uint16_t environment = EnvironmentOf(psp);
  EnvironmentValue value;
  if (pc::PeekWord({static_cast<uint16_t>(environment - 1), kBlockOwner}) != psp) return value;
  int32_t found = dos::FindInEnvironment(environment, name);
  if (found < 0) return value;
  for (auto at = static_cast<uint16_t>(found); value.size() < value.kCapacity; ++at) {
    uint8_t c = pc::PeekByte({environment, at});
    if (c == 0) break;
    value.Append(static_cast<char>(c));
  }
  return value;
}

}  // namespace chooser
