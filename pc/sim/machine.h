// The simulated PC: memory, interrupt controller, timer, keyboard, speaker, video,
// printers, the BIOS, DOS, and optionally the DESQview multitasker.
//
// Our own code runs on it unchanged: a program entry or an interrupt handler is a C++
// callable placed at a far address, so vectors hold real far addresses. Time is
// virtual; it passes only when the program waits (pc::idle) or a test lets it pass.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pc/pc.h"
#include "pc/sim/keyboard.h"
#include "pc/sim/memory.h"
#include "pc/sim/pic.h"
#include "pc/sim/speaker.h"
#include "pc/sim/video_adapter.h"

namespace sim {

class Dos;
class Machine;

using Code = std::function<void(pc::Regs&)>;
using Program = std::function<void()>;

// What happens while the program waits: a test's script of keys and checks, or the
// host's terminal.
class Idler {
 public:
  virtual ~Idler() = default;
  // The program polled the keyboard, found no key, and waits.
  virtual void WaitForKey(Machine& machine) = 0;
  // The program waits for time to pass (a tone, a delay): let it pass, up to `until`
  // (timer input counts) at the most.
  virtual void WaitForTime(Machine& machine, uint64_t until);
};

// The program waited for a key that nobody will press: a test's script has run out.
struct NoMoreInput : std::runtime_error {
  NoMoreInput() : std::runtime_error("the program waits for a key and no more input is scripted") {}
};

// Control passed to a far address where no code was placed: on a PC, a crash.
struct WildJump : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Printer {
  // The status byte that the BIOS reads from the printer port. The printer takes a
  // character when it is not busy (bit 7), selected (bit 4) and reports no time-out,
  // I/O error or paper-out (bits 0, 3, 5).
  uint8_t status = 0x90;
  std::vector<uint8_t> received;
};
// The I/O ports of the three printers, which the BIOS lists at 0040:0008 as LPT1 to LPT3.
inline constexpr uint16_t kPrinterPortAddresses[3] = {0x378, 0x278, 0x3BC};

struct Desqview {
  bool present = false;
  uint16_t version = 0x0240;  // 2.40
  uint16_t shadowSegment = 0x9E00;
  uint32_t pauses = 0;
};

struct MachineOptions {
  int adapterKind = 7;  // VGA colour
  uint16_t year = 1994, month = 6, day = 15;
  uint8_t hour = 10, minute = 0, second = 0;
};

class Machine {
 public:
  explicit Machine(const MachineOptions& options = {});
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // The machine that the seam (pc::intr, pc::idle, ...) acts on: the newest one alive.
  static Machine& Current();

  Memory& memory() { return memory_; }
  Pic& pic() { return pic_; }
  KeyboardController& keyboard() { return keyboard_; }
  Speaker& speaker() { return speaker_; }
  std::array<Printer, 3>& printers() { return printers_; }
  Desqview& desqview() { return desqview_; }
  Dos& dos() { return *dos_; }
  const VideoAdapter& adapter() const { return *adapter_; }

  // --- code at far addresses
  // Places code at the next free offset of a code segment and gives its address.
  pc::FarPtr PlaceCode(uint16_t segment, Code code, uint16_t owner = 0);
  // Forgets the code that an ending program owned.
  void RemoveCodeOf(uint16_t owner);
  // Runs the code at a far address as an interrupt handler: interrupts are off while
  // it runs and the flag comes back as it was (IRET).
  void CallInterruptHandler(pc::FarPtr at, pc::Regs& regs);
  // Software interrupt n through the vector table.
  void Interrupt(uint8_t n, pc::Regs& regs);
  pc::FarPtr Vector(uint8_t n) const;
  void SetVector(uint8_t n, pc::FarPtr at);

  // --- processor and ports
  bool InterruptsEnabled() const { return interruptsEnabled_; }
  void DisableInterrupts() { interruptsEnabled_ = false; }
  void EnableInterrupts();
  uint8_t In(uint16_t port);
  void Out(uint16_t port, uint8_t value);
  // Lets the devices raise their requests and the processor take every hardware
  // interrupt that the interrupt flag and the controller allow.
  void DeliverInterrupts();

  // --- time
  uint64_t Now() const { return now_; }  // timer input counts since power-on
  uint64_t Ticks() const { return now_ / kCountsPerTick; }
  void Pass(uint64_t counts);
  void PassTicks(uint64_t ticks) { Pass(ticks * kCountsPerTick - now_ % kCountsPerTick); }
  void PassToNextTick() { Pass(kCountsPerTick - now_ % kCountsPerTick); }
  // Waits as a program waits, through the idler, until the time has come.
  void WaitUntil(uint64_t when);
  // Sets the DOS date and the BIOS time of day.
  void SetClock(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second);

  // --- waiting
  void Idle();
  // What the BIOS found when the keyboard was polled: a program's next wait after
  // finding no key is a wait for a key, after finding one a wait for time.
  void NoteKeyboardPoll(bool keyFound) { keyboardPolledEmpty_ = !keyFound; }
  void SetIdler(Idler* idler) { idler_ = idler; }

  // --- video
  void SetAdapter(int kind);
  // The text page that a person sees: the adapter's page 0, or under DESQview the
  // window's shadow buffer.
  pc::FarPtr VisiblePage() const;
  std::array<uint8_t, 4000> TextPage() const;

  // --- programs
  // Registers a program that DOS starts by its whole path (C:\TOOLS\CHIME.COM); a
  // relative path is taken from the current directory.
  void InstallProgram(std::string_view path, Program program);
  // Starts a program with a command tail as DOS would and runs it to its end; gives its
  // exit code.
  int Run(const Program& program, std::string_view tail = {});

 private:
  struct PlacedCode {
    Code code;
    uint16_t owner;
  };

  void PowerOn(const MachineOptions& options);
  void TakeHardwareInterrupt(int irq);

  Memory memory_;
  Pic pic_;
  KeyboardController keyboard_;
  Speaker speaker_;
  std::array<Printer, 3> printers_;
  Desqview desqview_;
  std::unique_ptr<Dos> dos_;
  const VideoAdapter* adapter_ = nullptr;

  std::unordered_map<uint32_t, PlacedCode> code_;
  std::unordered_map<uint16_t, uint16_t> nextCodeOffset_;
  bool interruptsEnabled_ = true;
  uint64_t now_ = 0;
  bool keyboardPolledEmpty_ = false;
  bool retraceToggle_ = false;
  Idler* idler_ = nullptr;
  Machine* previous_ = nullptr;
};

}  // namespace sim
