// What the simulated PC gives a resident program, and where it is as strict as a PC:
// handlers that keep running after their program has ended, control that reaches
// freed memory, a handler that returns on the wrong stack, and DOS's console input
// that resident programs can watch.
#include <gtest/gtest.h>

#include <vector>

#include "pc/dos.h"
#include "pc/pc.h"
#include "pc/sim/dos/dos.h"
#include "pc/sim/machine/machine.h"
#include "pc/sim/script.h"

namespace {

using sim::Machine;

int ticksSeen = 0;
pc::FarPtr previousTimer;

pc::HandlerEnd CountTicks(pc::Regs&) {
  ++ticksSeen;
  return pc::PassOn(previousTimer);
}

// A program that hooks the timer and stays resident: it gives its segment.
uint16_t InstallTickCounter(Machine& machine) {
  uint16_t resident = 0;
  machine.InstallProgram("COUNTER.COM", [&resident] {
    resident = dos::CurrentPsp();
    previousTimer = dos::GetVector(0x08);
    dos::SetVector(0x08, pc::HandlerAddress(CountTicks));
    dos::KeepResident(0, pc::ImageParagraphs());
  });
  machine.Run([] {
    dos::ShrinkToImage();
    dos::Exec("COUNTER.COM", "");
  });
  return resident;
}

TEST(Resident, AResidentProgramsHandlerRunsOnAndItsMemoryStaysItsOwn) {
  Machine machine;
  ticksSeen = 0;
  uint16_t resident = InstallTickCounter(machine);
  machine.PassTicks(5);
  EXPECT_EQ(ticksSeen, 5);
  EXPECT_EQ(machine.dos().arena().OwnerAt(resident), resident);
  EXPECT_EQ(dos::GetVector(0x08).segment, resident) << "its handler lies in its own memory";
}

TEST(Resident, ControlThatReachesFreedMemoryIsAWildJump) {
  Machine machine;
  uint16_t resident = InstallTickCounter(machine);
  // Freed while its handler is still in the vector, as a careless removal would.
  machine.Run([resident] { dos::FreeMemory(resident); });
  EXPECT_THROW(machine.PassTicks(1), sim::WildJump);
}

pc::FarPtr keptStack;
void LeaveWrongly() { pc::ReturnToStack(keptStack.Plus(static_cast<uint16_t>(-2))); }
pc::HandlerEnd SwitchesStacksCarelessly(pc::Regs&) {
  pc::RunOnStack({dos::CurrentPsp(), 0x1400}, {0x0040, 0x00F0}, [] {
    keptStack = {pc::PeekWord({0x0040, 0x00F2}), pc::PeekWord({0x0040, 0x00F0})};
    LeaveWrongly();
  });
  return pc::kReturnFromInterrupt;
}

TEST(Resident, AHandlerThatReturnsOnAnotherStackIsAMachineFault) {
  Machine machine;
  machine.Run([&] {
    dos::SetVector(0x60, pc::HandlerAddress(SwitchesStacksCarelessly));
    pc::Regs regs;
    EXPECT_THROW(pc::intr(0x60, regs), sim::StackFault);
  });
}

// DOS waiting for console input: what a resident program's hooks of 16h and 28h see.
std::vector<uint8_t> keyboardCalls;
std::vector<uint8_t> inDosAtIdle;
pc::FarPtr previousKeyboard, previousIdle;

pc::HandlerEnd WatchKeyboard(pc::Regs& regs) {
  keyboardCalls.push_back(regs.ah());
  return pc::PassOn(previousKeyboard);
}

pc::HandlerEnd WatchIdle(pc::Regs&) {
  pc::FarPtr inDos = dos::InDosFlagAddress();
  inDosAtIdle.push_back(pc::PeekByte(inDos));
  return pc::PassOn(previousIdle);
}

TEST(Resident, DosReadsConsoleInputThroughTheBiosAndRaisesTheIdleInterruptWhileItWaits) {
  Machine machine;
  sim::Script script(machine);
  script.Wait(2).Type("k");
  keyboardCalls.clear();
  inDosAtIdle.clear();
  uint8_t character = 0;
  machine.Run([&] {
    previousKeyboard = dos::GetVector(0x16);
    previousIdle = dos::GetVector(0x28);
    dos::SetVector(0x16, pc::HandlerAddress(WatchKeyboard));
    dos::SetVector(0x28, pc::HandlerAddress(WatchIdle));
    pc::Regs regs;
    regs.ax = 0x0800;
    pc::intr(0x21, regs);
    character = regs.al();
    dos::SetVector(0x16, previousKeyboard);
    dos::SetVector(0x28, previousIdle);
  });
  EXPECT_EQ(character, 'k');
  ASSERT_FALSE(inDosAtIdle.empty());
  EXPECT_EQ(inDosAtIdle[0], 1) << "DOS counts itself busy in a console wait";
  EXPECT_EQ(keyboardCalls.back(), 0x00) << "the key is read through interrupt 16h";
  EXPECT_EQ(keyboardCalls.front(), 0x01) << "after asking whether one is there";
}

TEST(Resident, AKeyPressedAtAGivenTickArrivesWhateverTheProgramDoes) {
  Machine machine;
  uint64_t pressed = machine.Ticks() + 4;
  machine.At(pressed, [&] { machine.keyboard().Tap(sim::Key::kEnter); });
  uint64_t found = 0;
  machine.Run([&] {
    machine.disk().accessTicks = 10;
    dos::OpenFile("NOSUCH.DAT", dos::Access::kRead, dos::Sharing::kDenyNone);  // a slow disk
    found = machine.Ticks();
  });
  EXPECT_EQ(found - pressed, 6u);
  pc::Regs regs;
  regs.ax = 0x0100;
  pc::intr(0x16, regs);
  EXPECT_EQ(regs.ax, 0x1C0D) << "the key reached the buffer during the DOS call";
}

}  // namespace
