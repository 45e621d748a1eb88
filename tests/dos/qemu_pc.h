// The PC that FreeDOS runs on in the harness: QEMU's PC (SeaBIOS, an 8042 keyboard
// controller, an 8259) booted headless from a diskette image, with its keyboard and
// memory reached through QMP. It never needs KVM.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "pc/sim/machine/keyboard.h"
#include "tests/dos/qmp.h"

namespace freedos {

struct KeyEvent {
  sim::Key key;
  bool down;
};

class QemuPc {
 public:
  // Boots the image; the sockets, QEMU's log and the memory it copies out live in
  // `work`, a folder of this run's own.
  QemuPc(const std::filesystem::path& work, const std::filesystem::path& image);
  ~QemuPc();
  QemuPc(const QemuPc&) = delete;
  QemuPc& operator=(const QemuPc&) = delete;

  // The events all at once into the keyboard controller's queue, as the keyboard
  // sends them when the PC has not yet read the codes before.
  void Send(std::span<const KeyEvent> events);
  // Bytes of the PC's memory from a physical address.
  std::vector<uint8_t> Read(uint32_t address, uint32_t size);
  // Ends the machine.
  void Quit();

 private:
  std::filesystem::path work_;
  pid_t qemu_ = -1;
  Qmp qmp_;
};

}  // namespace freedos
