#include "tests/config/dos_fault.h"

namespace {

constexpr uint16_t kTestCodeSegment = 0xE000;
constexpr uint8_t kDosVector = 0x21, kCriticalErrorVector = 0x24;
constexpr uint16_t kDriveNotReady = 0x02;

}  // namespace

DosFault::DosFault(sim::Machine& machine, uint8_t function, int occurrence, bool afterDos)
    : machine_(machine), previous_(machine.Vector(kDosVector)), function_(function), callsLeft_(occurrence),
      afterDos_(afterDos) {
  machine_.SetVector(kDosVector, machine_.PlaceService(kTestCodeSegment, [this](pc::Regs& regs) { Handle(regs); }));
}

DosFault::~DosFault() { machine_.SetVector(kDosVector, previous_); }

void DosFault::Handle(pc::Regs& regs) {
  if (regs.ah() != function_ || --callsLeft_ != 0) {
    machine_.CallAsInterrupt(previous_, regs);
    return;
  }
  if (afterDos_) machine_.CallAsInterrupt(previous_, regs);
  struck_ = true;
  pc::Regs critical;
  critical.di = kDriveNotReady;
  machine_.Interrupt(kCriticalErrorVector, critical);
  answer_ = critical.al();
  if (answer_ == 3) {
    regs.ax = kFailOnCriticalError;
    regs.SetCarry(true);
  }
}
