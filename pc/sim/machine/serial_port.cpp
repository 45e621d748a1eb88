#include "pc/sim/machine/serial_port.h"

namespace sim {
namespace {

constexpr uint8_t kDivisorLatch = 0x80;  // in the line control register
constexpr uint8_t kTransmitterEmpty = 0x60, kDataReady = 0x01;
constexpr uint8_t kReceivedData = 0x04, kNoInterrupt = 0x01;

}  // namespace

bool SerialPort::Pump() {
  if (!dataReady_ && !queue_.empty()) {
    received_ = queue_.front();
    queue_.pop_front();
    dataReady_ = true;
  }
  // The interrupt line rises with a byte ready once the interrupt is open.
  bool line = dataReady_ && InterruptsOn();
  bool rises = line && !line_;
  line_ = line;
  return rises;
}

uint8_t SerialPort::Read(uint16_t port) {
  switch (port - kBase) {
    case 0:
      if (lineControl_ & kDivisorLatch) return 0;
      dataReady_ = line_ = false;
      return received_;
    case 1: return interruptEnable_;
    case 2: return dataReady_ && (interruptEnable_ & 0x01) ? kReceivedData : kNoInterrupt;
    case 3: return lineControl_;
    case 4: return modemControl_;
    case 5: return static_cast<uint8_t>(kTransmitterEmpty | (dataReady_ ? kDataReady : 0));
    default: return 0;
  }
}

void SerialPort::Write(uint16_t port, uint8_t value) {
  switch (port - kBase) {
    case 0:
      if (!(lineControl_ & kDivisorLatch)) sent_.push_back(value);
      break;
    case 1:
      if (!(lineControl_ & kDivisorLatch)) interruptEnable_ = value;
      break;
    case 3: lineControl_ = value; break;
    case 4: modemControl_ = value; break;
    default: break;
  }
}

}  // namespace sim
