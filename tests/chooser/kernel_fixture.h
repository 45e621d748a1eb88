// A simulated PC with the resident kernel installed by a small program of the tests'
// own, whose pop-up routine records what it finds in place of the chooser's bar. Keys
// are pressed as scan codes and time passes tick by tick, so every path runs through
// the real interrupts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "chooser/environment.h"
#include "pc/pc.h"
#include "pc/sim/dos/dos.h"
#include "pc/sim/machine/machine.h"
#include "pc/sim/script.h"

namespace test {

// What one run of the pop-up routine found.
struct PopUpSeen {
  pc::FarPtr stack;
  uint16_t process = 0;
  uint16_t residentPsp = 0;
  pc::FarPtr diskTransferAddress;
  uint64_t tick = 0;
  bool interruptsEnabled = false;
};

class KernelFixture {
 public:
  KernelFixture();
  ~KernelFixture();

  // Runs the installing program: the kernel hooks its interrupts and stays resident.
  void InstallResident();
  // The resident copy's prefix.
  uint16_t residentPsp() const { return residentPsp_; }

  sim::Machine machine;
  sim::Script script{machine};
  std::vector<PopUpSeen> popUps;
  // Run inside the routine, after it has recorded what it found.
  std::function<void()> duringPopUp;

 private:
  static void Routine();
  static KernelFixture* current_;
  uint16_t residentPsp_ = 0;
};

// The kernel's program start and hooks, as a program that has not gone resident: it
// returns with the hooks in place.
void StartAndHook(pc::Routine routine);
// Puts back the vectors that StartAndHook hooked.
void Unhook();

// A foreground program that computes for `ticks` timer ticks without asking DOS or
// the BIOS for anything but the time.
void ComputeFor(uint64_t ticks);

// Reads the key a foreground program would, through the BIOS service `function`
// (00h or 10h); its character in the low byte, scan code in the high one.
uint16_t ReadKeyThroughBios(uint8_t function);

}  // namespace test
