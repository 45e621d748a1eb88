// The 8259 interrupt controller: request, in-service and mask bits, priorities, and the
// end of interrupt through port 20h. IRQ 0 (the timer) has the highest priority.
#pragma once

#include <cstdint>
#include <optional>

namespace sim {

class Pic {
 public:
  static constexpr uint8_t kVectorBase = 0x08;

  void Raise(int irq) { requested_ |= Bit(irq); }
  // The IRQ that may interrupt now: requested, not masked, and of higher priority than
  // every IRQ in service.
  std::optional<int> Pending() const;
  // The CPU takes the pending IRQ: it moves from requested to in service.
  void Acknowledge(int irq);

  void Write(uint16_t port, uint8_t value);
  uint8_t Read(uint16_t port) const;

  uint8_t requested() const { return requested_; }
  uint8_t inService() const { return inService_; }

 private:
  static constexpr uint8_t Bit(int irq) { return static_cast<uint8_t>(1u << irq); }

  uint8_t requested_ = 0;
  uint8_t inService_ = 0;
  uint8_t mask_ = 0;
  bool readInService_ = false;  // OCW3 chooses which register port 20h reads
};

}  // namespace sim
