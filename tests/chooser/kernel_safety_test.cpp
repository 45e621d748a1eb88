// The resident kernel on a PC with more on it than a program waiting for keys: DOS and
// programs that leave its handlers halfway, DOS busy in ways of its own or asking about
// a critical error, and other devices' interrupts in service.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "chooser/kernel.h"
#include "pc/dos.h"
#include "pc/sim/dos/dos.h"
#include "tests/chooser/kernel_fixture.h"

namespace {

using sim::Key;
using test::ComputeFor;
using test::KernelFixture;
using test::ReadKeyThroughBios;

constexpr Key kKeyA = static_cast<Key>(0x1E);
constexpr Key kKeyC = static_cast<Key>(0x2E);

void CallDos(uint16_t ax) {
  pc::Regs regs;
  regs.ax = ax;
  pc::intr(0x21, regs);
}

// A program's interrupt 28h handler that leaves by a jump back into its program, as a
// longjmp does: whatever called interrupt 28h is left behind.
struct JumpedOut {};
pc::HandlerEnd JumpOut(pc::Regs&) { throw JumpedOut{}; }

// The ways DOS and programs leave the kernel's handlers behind without their return,
// each done again and again: afterwards F10 still pops up.
TEST(KernelLeftBehind, AnyNumberOfTimesLeavesTheKernelWhole) {
  struct Case {
    const char* what;
    std::function<void(KernelFixture&)> round;
  };
  const Case kCases[] = {
      {"a program ended by Ctrl-C in a DOS console call",
       [](KernelFixture& pc) {
         pc.script.Tap(kKeyC, {Key::kCtrl});
         pc.machine.Run([] { CallDos(0x0100); });
       }},
      {"the command interpreter starting afresh at its prompt",
       [](KernelFixture& pc) {
         pc.script.Type("echo x").Tap(kKeyC, {Key::kCtrl}).Type("exit\r");
         pc.machine.Run(sim::CommandInterpreter);
       }},
      {"a program leaving its BIOS key wait by a jump out of interrupt 28h",
       [](KernelFixture& pc) {
         pc.machine.Run([&pc] {
           pc::FarPtr idle = dos::GetVector(0x28);
           dos::SetVector(0x28, pc::HandlerAddress(JumpOut));
           pc::FarPtr stack = pc.machine.StackPointer();
           try {
             ReadKeyThroughBios(0x00);
           } catch (const JumpedOut&) {
             pc.machine.SetStackPointer(stack);
             pc.machine.SetCodeSegment(dos::CurrentPsp());
             pc.machine.EnableInterrupts();
           }
           dos::SetVector(0x28, idle);
         });
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    KernelFixture pc;
    pc.InstallResident();
    for (int round = 0; round < 10; ++round) c.round(pc);
    pc.script.Tap(Key::kF10).Type("a");
    uint16_t key = 0;
    pc.machine.Run([&key] { key = ReadKeyThroughBios(0x00); });
    EXPECT_EQ(key & 0xFF, 'a');
    EXPECT_EQ(pc.popUps.size(), 1u);
  }
}

// A resident program's idle handler in front of the kernel's, counting the calls.
int idleCalls = 0;
pc::FarPtr idleBefore;
pc::HandlerEnd CountIdle(pc::Regs&) {
  ++idleCalls;
  return pc::PassOn(idleBefore);
}

// The kernel's wait for a key raises interrupt 28h for it only where DOS itself would
// let a resident program in: not while DOS is busy in a function of its own or asks
// about a critical error.
TEST(KernelIdle, TheKeyWaitRaisesTheIdleInterruptOnlyWhereDosLetsAResidentProgramIn) {
  struct Case {
    const char* what;
    const char* keys;
    std::function<void()> wait;
    bool raised;
  };
  const Case kCases[] = {
      {"a program waiting in the BIOS", "x", [] { ReadKeyThroughBios(0x00); }, true},
      {"DOS reading the console for a handle",
       "x\r",
       [] {
         std::array<uint8_t, 8> line;
         dos::ReadFile(0, line);
       },
       false},
      {"DOS asking about a critical error", "f",
       [] { dos::OpenFile("A:\\USERS", dos::Access::kRead, dos::Sharing::kDenyNone); }, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    KernelFixture pc;
    pc.InstallResident();
    pc.script.Wait(3).Type(c.keys);
    idleCalls = 0;
    pc.machine.Run([&c] {
      idleBefore = dos::GetVector(0x28);
      dos::SetVector(0x28, pc::HandlerAddress(CountIdle));
      c.wait();
      dos::SetVector(0x28, idleBefore);
    });
    EXPECT_EQ(idleCalls > 0, c.raised) << idleCalls;
  }
}

// While DOS's critical-error handler asks its question, InDOS is 0 and the answer is
// read through a console call: the request waits for the answer all the same.
TEST(KernelCriticalError, ARequestWaitsOutDosQuestion) {
  KernelFixture pc;
  pc.InstallResident();
  pc.script.Tap(Key::kF10).Wait(3).Type("f").Wait(5);
  uint64_t answered = 0;
  pc.machine.Run([&] {
    dos::OpenFile("A:\\USERS", dos::Access::kRead, dos::Sharing::kDenyNone);
    answered = pc.machine.Ticks();
    ComputeFor(5);
  });
  ASSERT_EQ(pc.popUps.size(), 1u);
  EXPECT_EQ(pc.popUps[0].tick, answered + 1);
}

// Another device's handler that enables interrupts and works on before its end of
// interrupt: a pop-up then would hold that device (the keyboard, the host's serial
// line) until the bar is gone. The request waits for the end of interrupt.
uint64_t deviceDone = 0;
int keyboardInterrupts = 0;
pc::FarPtr keyboardBefore;

void WorkWithInterruptsEnabled() {
  pc::EnableInterrupts();
  sim::Machine::Current().Busy(4);
  deviceDone = sim::Machine::Current().Ticks();
}

// A keyboard handler in front of the kernel's, slow on the third key code it meets.
pc::HandlerEnd SlowKeyboard(pc::Regs&) {
  if (++keyboardInterrupts == 3) WorkWithInterruptsEnabled();
  return pc::PassOn(keyboardBefore);
}

// The host's serial line.
pc::HandlerEnd SlowSerialLine(pc::Regs&) {
  WorkWithInterruptsEnabled();
  pc::InPort(0x3F8);
  pc::OutPort(0x20, 0x20);
  return pc::kReturnFromInterrupt;
}

TEST(KernelDevices, ARequestWaitsWhileAnotherDevicesInterruptIsInService) {
  struct Case {
    const char* what;
    std::function<void(sim::Machine&)> hook;
    std::function<void(sim::Machine&)> press;  // F10 and what keeps the device busy
  };
  const Case kCases[] = {
      {"the keyboard",
       [](sim::Machine&) {
         keyboardBefore = dos::GetVector(0x09);
         dos::SetVector(0x09, pc::HandlerAddress(SlowKeyboard));
       },
       [](sim::Machine& machine) {
         machine.keyboard().Tap(Key::kF10);
         machine.keyboard().Tap(kKeyA);
       }},
      {"a serial port",
       [](sim::Machine&) {
         dos::SetVector(0x0C, pc::HandlerAddress(SlowSerialLine));
         pc::OutPort(0x3F9, 0x01);
         pc::OutPort(0x3FC, 0x08);
       },
       [](sim::Machine& machine) {
         machine.serialPort().Receive('x');
         machine.At(machine.Ticks() + 1, [&machine] { machine.keyboard().Tap(Key::kF10); });
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    KernelFixture pc;
    pc.InstallResident();
    deviceDone = 0;
    keyboardInterrupts = 0;
    pc.machine.Run([&] {
      pc::FarPtr keyboard = dos::GetVector(0x09), serialLine = dos::GetVector(0x0C);
      c.hook(pc.machine);
      pc.machine.At(pc.machine.Ticks() + 1, [&] { c.press(pc.machine); });
      ComputeFor(12);
      dos::SetVector(0x09, keyboard);
      dos::SetVector(0x0C, serialLine);
    });
    ASSERT_NE(deviceDone, 0u);
    ASSERT_EQ(pc.popUps.size(), 1u);
    EXPECT_GT(pc.popUps[0].tick, deviceDone) << "after the device's end of interrupt";
  }
}

// A foreground program's idle handler that keeps interrupt 28h to itself: only the
// timer can start a pop-up.
pc::HandlerEnd KeepIdle(pc::Regs&) { return pc::kReturnFromInterrupt; }

// The timer lets the pop-up in over a DOS console call, which DOS's console-call flag
// marks; a console call that DOS gave up on a Ctrl-C leaves the flag set, and DOS's next
// call clears it: a request meets DOS busy there and lapses.
TEST(KernelConsoleCall, TheFlagLetsTheTimerInUntilDosNextCallClearsIt) {
  KernelFixture pc;
  pc.InstallResident();
  pc.script.Tap(Key::kF10).Wait(2).Type("a").Tap(kKeyC, {Key::kCtrl});
  pc.machine.InstallProgram("C:\\STOPPED.COM", [] { CallDos(0x0800); });
  pc.machine.Run([&pc] {
    pc::FarPtr idle = dos::GetVector(0x28);
    dos::SetVector(0x28, pc::HandlerAddress(KeepIdle));
    CallDos(0x0800);
    EXPECT_EQ(pc.popUps.size(), 1u) << "over the console call";
    dos::ShrinkToImage();
    dos::Exec("C:\\STOPPED.COM", "");
    pc.machine.dos().SetFileCallTicks(30);
    pc.machine.At(pc.machine.Ticks() + 2, [&pc] { pc.machine.keyboard().Tap(Key::kF10); });
    dos::OpenFile("NOSUCH.DAT", dos::Access::kRead, dos::Sharing::kDenyNone);
    pc.machine.dos().SetFileCallTicks(0);
    ComputeFor(3);
    dos::SetVector(0x28, idle);
  });
  EXPECT_EQ(pc.popUps.size(), 1u) << "none in the DOS call after the console call given up";
}

}  // namespace
