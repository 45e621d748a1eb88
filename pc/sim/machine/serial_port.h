// COM1: a serial port's UART at 3F8h, as a board's modem line reaches the PC. A byte
// received waits in the receive register (3F8h, with "data ready" in the line status,
// 3FDh) until read, and asks for IRQ 4 when the receive interrupt is enabled (3F9h, bit
// 0) and OUT2 opens the card's interrupt line (3FCh, bit 3); the next byte comes once
// the last was read. What the PC sends is kept.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace sim {

class SerialPort {
 public:
  static constexpr uint16_t kBase = 0x3F8;
  static constexpr int kIrq = 4;

  void Receive(uint8_t byte) { queue_.push_back(byte); }
  // Latches the next byte received once the last was read; true when the interrupt line
  // rises, a byte being ready and the interrupt open, and IRQ 4 is to be raised.
  bool Pump();
  uint8_t Read(uint16_t port);
  void Write(uint16_t port, uint8_t value);
  const std::vector<uint8_t>& sent() const { return sent_; }

 private:
  bool InterruptsOn() const { return (interruptEnable_ & 0x01) && (modemControl_ & 0x08); }

  std::deque<uint8_t> queue_;
  std::vector<uint8_t> sent_;
  uint8_t received_ = 0;
  bool dataReady_ = false;
  bool line_ = false;
  uint8_t interruptEnable_ = 0, modemControl_ = 0, lineControl_ = 0;
};

}  // namespace sim
