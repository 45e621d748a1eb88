// The simulated PC: memory, interrupt controller, timer, keyboard, speaker, video,
// printers, the BIOS, DOS, and optionally the DESQview multitasker.
//
// Our own code runs on it unchanged: a program entry or an interrupt handler is a C++
// callable placed at a far address, so vectors hold real far addresses. Time is
// virtual; it passes only when the program waits (pc::idle) or a test lets it pass.
//
// This folder is the machine's parts; the BIOS and DOS (bios/, dos/) run on them. The
// machine is powered on with both in pc/sim/power_on.cpp, above all three.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pc/pc.h"
#include "pc/sim/machine/keyboard.h"
#include "pc/sim/machine/memory.h"
#include "pc/sim/machine/pic.h"
#include "pc/sim/machine/serial_port.h"
#include "pc/sim/machine/speaker.h"
#include "pc/sim/machine/video_adapter.h"

namespace sim {

class Dos;
class Machine;

// Code of the BIOS and DOS: a service that returns to its caller with the registers
// and flags it leaves in the block.
using Service = std::function<void(pc::Regs&)>;
// Code that ends as a handler of ours does: back to the interrupted code, or on.
using Code = std::function<pc::HandlerEnd(pc::Regs&)>;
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
  // The program runs on without waiting (a long output): as a PC's clock, screen and
  // keyboard go on meanwhile, the host may catch up with its clock, show the screen and
  // type the keys that came. Called at each software interrupt a program calls; a
  // test's script lets the program run on.
  virtual void Running(Machine&) {}
};

// The program waited for a key that nobody will press: a test's script has run out.
struct NoMoreInput : std::runtime_error {
  NoMoreInput() : std::runtime_error("the program waits for a key and no more input is scripted") {}
};

// What crashes a PC: the run ends with it, so that a test sees the mistake.
struct MachineFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// Control passed to a far address where no code is, or into memory that its program
// no longer owns.
struct WildJump : MachineFault {
  using MachineFault::MachineFault;
};
// A handler returned on another stack than the one it was entered on, or a routine
// left a stack of its own the wrong way.
struct StackFault : MachineFault {
  using MachineFault::MachineFault;
};

struct Printer {
  // The status byte that the BIOS reads from the printer port. The printer takes a
  // character when it is not busy (bit 7), selected (bit 4) and reports no time-out,
  // I/O error or paper-out (bits 0, 3, 5).
  uint8_t status = 0x90;
  // How long the BIOS waits for a busy printer before it reports a time-out, with
  // interrupts enabled; a printer that does not answer keeps it busy that long.
  uint32_t timeOutTicks = 0;
  std::vector<uint8_t> received;  // the newest megabyte or more
};
// The I/O ports of the three printers, which the BIOS lists at 0040:0008 as LPT1 to LPT3.
inline constexpr uint16_t kPrinterPortAddresses[3] = {0x378, 0x278, 0x3BC};

// The BIOS disk service: no drives, but a test can make each access last.
struct Disk {
  uint32_t accessTicks = 0;
};

struct Desqview {
  bool present = false;
  uint16_t version = 0x0240;  // 2.40
  uint16_t shadowSegment = 0x9E00;
  uint32_t pauses = 0;
};

// The processor: the programs' compiled code needs a 386, and a test can make the PC an
// older one.
enum class Processor : uint8_t { k8086, k80286, k80386 };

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
  SerialPort& serialPort() { return serialPort_; }
  Speaker& speaker() { return speaker_; }
  std::array<Printer, 3>& printers() { return printers_; }
  Desqview& desqview() { return desqview_; }
  Disk& disk() { return disk_; }
  Dos& dos() { return *dos_; }
  const VideoAdapter& adapter() const { return *adapter_; }

  // --- code at far addresses
  // Places code of the BIOS or DOS at the next free offset of its segment.
  pc::FarPtr PlaceCode(uint16_t segment, Code code);
  pc::FarPtr PlaceService(uint16_t segment, Service service);
  // Places code of a program at `at`, in memory of its own: control that reaches it
  // once `owner` no longer owns that memory is a wild jump.
  void PlaceProgramCode(pc::FarPtr at, Code code, uint16_t owner);
  // Forgets program code whose memory its program no longer owns.
  void ForgetCodeOfFreedMemory();
  // The processor takes an interrupt: it pushes the flags and the return address,
  // disables interrupts and runs the handler at `at` until it returns.
  void CallInterruptHandler(pc::FarPtr at, pc::Regs& regs);
  // pushf and call far: the same, but the interrupt flag stays as it is; the stack is
  // as before afterwards.
  void CallAsInterrupt(pc::FarPtr at, pc::Regs& regs);
  // A near call of code at `offset` in the segment of the code that runs: it pushes the
  // return address and runs the code until it returns.
  void CallNear(uint16_t offset);
  // Software interrupt n through the vector table.
  void Interrupt(uint8_t n, pc::Regs& regs);
  pc::FarPtr Vector(uint8_t n) const;
  void SetVector(uint8_t n, pc::FarPtr at);

  // --- processor and ports
  Processor processor() const { return processor_; }
  void SetProcessor(Processor processor) { processor_ = processor; }
  pc::FarPtr StackPointer() const { return stack_; }
  void SetStackPointer(pc::FarPtr stack) { stack_ = stack; }
  // The segment of the code that runs: a program's own segment while its code or one
  // of its handlers runs.
  uint16_t CodeSegment() const { return codeSegment_; }
  void SetCodeSegment(uint16_t segment) { codeSegment_ = segment; }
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
  // A service that keeps the processor this many ticks, with interrupts enabled.
  void Busy(uint32_t ticks);
  // Sets the DOS date and the BIOS time of day.
  void SetClock(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second);
  // Runs `action` when the time reaches timer tick `tick` (counted since power-on),
  // whatever the program does then: a person pressing a key at a given moment.
  void At(uint64_t tick, std::function<void()> action);

  // --- waiting
  void Idle();
  // The program runs on, between two of its instructions (see Idler::Running).
  void Running() {
    if (idler_) idler_->Running(*this);
  }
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
  // The same for a primary command shell: a process that is its own parent, with its
  // environment where the DOS version puts a primary shell's.
  int RunPrimaryShell(const Program& shell, std::string_view tail = {});

 private:
  struct PlacedCode {
    // Shared, so that a handler runs on even when a program ending inside it takes its
    // code out of the table.
    std::shared_ptr<const Code> code;
    uint16_t owner;  // 0 for the BIOS and DOS
  };

  void PowerOn(const MachineOptions& options);
  void TakeHardwareInterrupt(int irq);
  // The keyboard controller takes the keyboard's next code when it can, and asks for
  // IRQ 1 for it; the serial port its next byte, asking for IRQ 4.
  void PumpKeyboard();
  void PumpSerialPort();
  void Push(uint16_t word);
  uint16_t Pop();
  uint16_t Flags(const pc::Regs& regs) const;
  // What the processor pushes as it takes an interrupt: the flags (with the interrupt
  // flag as it is), the code segment and a return offset; gives the frame's address.
  pc::FarPtr PushInterruptFrame(pc::Regs& regs);
  // Runs the code at `at` and whatever it passes the interrupt on to.
  pc::HandlerEnd RunCode(pc::FarPtr at, pc::Regs& regs);
  const PlacedCode& CodeAt(pc::FarPtr at) const;
  // Program code whose memory its program no longer owns.
  bool Orphaned(uint32_t linear, const PlacedCode& placed) const;
  // The handler's return through the frame pushed at `frame`.
  void Return(pc::FarPtr frame, pc::HandlerEnd end, const pc::Regs& regs);
  void RunDueActions();

  Memory memory_;
  Pic pic_;
  KeyboardController keyboard_;
  SerialPort serialPort_;
  Speaker speaker_;
  std::array<Printer, 3> printers_;
  Desqview desqview_;
  Disk disk_;
  std::unique_ptr<Dos> dos_;
  const VideoAdapter* adapter_ = nullptr;

  std::unordered_map<uint32_t, PlacedCode> code_;
  std::unordered_map<uint16_t, uint16_t> nextCodeOffset_;
  std::multimap<uint64_t, std::function<void()>> actions_;
  pc::FarPtr stack_{0x0030, 0x0100};  // the BIOS's stack at power-on
  uint16_t codeSegment_ = 0xF000;
  Processor processor_ = Processor::k80386;
  bool interruptsEnabled_ = true;
  uint64_t now_ = 0;
  bool keyboardPolledEmpty_ = false;
  bool retraceToggle_ = false;
  Idler* idler_ = nullptr;
  Machine* previous_ = nullptr;
  static Machine* current_;
};

}  // namespace sim
