#include "pc/sim/machine/pic.h"

namespace sim {

std::optional<int> Pic::Pending() const {
  for (int irq = 0; irq < 8; ++irq) {
    if (inService_ & Bit(irq)) return std::nullopt;  // it and everything below it wait
    if ((requested_ & Bit(irq)) && !(mask_ & Bit(irq))) return irq;
  }
  return std::nullopt;
}

void Pic::Acknowledge(int irq) {
  requested_ = static_cast<uint8_t>(requested_ & ~Bit(irq));
  inService_ |= Bit(irq);
}

void Pic::Write(uint16_t port, uint8_t value) {
  if (port == 0x21) {
    mask_ = value;
    return;
  }
  if (value == 0x20) {  // non-specific end of interrupt: the highest priority in service
    for (int irq = 0; irq < 8; ++irq) {
      if (inService_ & Bit(irq)) {
        inService_ = static_cast<uint8_t>(inService_ & ~Bit(irq));
        return;
      }
    }
  } else if ((value & 0xF8) == 0x60) {  // specific end of interrupt
    inService_ = static_cast<uint8_t>(inService_ & ~Bit(value & 7));
  } else if (value == 0x0A || value == 0x0B) {
    readInService_ = value == 0x0B;
  }
}

uint8_t Pic::Read(uint16_t port) const {
  if (port == 0x21) return mask_;
  return readInService_ ? inService_ : requested_;
}

}  // namespace sim
