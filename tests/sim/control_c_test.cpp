// Ctrl-C and Ctrl+Break as DOS meets them: the calls that look for them, interrupt
// 23h and the answers its handler gives, and DOS's own answer of ending the program.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pc/bios.h"
#include "pc/dos.h"
#include "pc/pc.h"
#include "pc/sim/dos/dos.h"
#include "pc/sim/machine/machine.h"
#include "pc/sim/script.h"
#include "tests/sim/keystrokes.h"

namespace {

using sim::Key;
using sim::Machine;
using sim_test::Stroke;

constexpr Key kKeyA = static_cast<Key>(0x1E);
constexpr Key kKeyC = static_cast<Key>(0x2E);
constexpr uint16_t kEndedByControlC = 0x0100;  // 4Dh: ended by Ctrl-C, exit code 0

uint8_t CallDos(uint16_t ax, uint16_t dx = 0) {
  pc::Regs regs;
  regs.ax = ax;
  regs.dx = dx;
  pc::intr(0x21, regs);
  return regs.al();
}

// What function 4Dh told the parent of a child program, and whether the child got past
// the call it made.
struct ChildEnd {
  uint16_t how = 0xFFFF;
  bool wentOn = false;
};

ChildEnd RunChild(Machine& machine, const std::function<void()>& call) {
  ChildEnd end;
  machine.InstallProgram("C:\\CHILD.COM", [&] {
    call();
    end.wentOn = true;
  });
  machine.Run([&] {
    dos::ShrinkToImage();
    end.how = static_cast<uint16_t>(dos::Exec("C:\\CHILD.COM", "").value);
  });
  return end;
}

void TypeControlC(Machine& machine) { Stroke(machine, kKeyC, {Key::kCtrl}); }

TEST(ControlC, TheConsoleCallsEndTheProgram) {
  struct Case {
    const char* what;
    uint16_t ax;
    bool typedAhead;  // else typed while the call waits
  };
  const Case kCases[] = {
      {"01h reading", 0x0100, false}, {"08h reading", 0x0800, false}, {"0Ah reading a line", 0x0A00, false},
      {"02h writing", 0x0241, true},  {"09h writing", 0x0900, true},  {"0Bh asking", 0x0B00, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Machine machine;
    sim::Script script(machine);
    if (!c.typedAhead) script.Tap(kKeyC, {Key::kCtrl});
    ChildEnd end = RunChild(machine, [&] {
      if (c.typedAhead) TypeControlC(machine);
      // 0Ah's buffer and 09h's text at the transfer area: room for 10, and "$".
      pc::FarPtr area = pc::TransferArea();
      pc::PokeWord(area, 0x240A);
      pc::Regs regs;
      regs.ax = c.ax;
      regs.ds = area.segment;
      regs.dx = area.offset;
      pc::intr(0x21, regs);
    });
    EXPECT_FALSE(end.wentOn);
    EXPECT_EQ(end.how, kEndedByControlC);
    EXPECT_TRUE(machine.dos().standardOutput().ends_with("^C\r\n")) << machine.dos().standardOutput();
  }
}

TEST(ControlC, DirectConsoleInputReadsItAsACharacter) {
  for (uint16_t ax : {0x0700, 0x06FF}) {
    SCOPED_TRACE(ax);
    Machine machine;
    uint8_t read = 0;
    ChildEnd end = RunChild(machine, [&] {
      TypeControlC(machine);
      read = CallDos(ax, 0x00FF);
    });
    EXPECT_TRUE(end.wentOn);
    EXPECT_EQ(read, 0x03);
  }
}

TEST(ControlC, BreakOnLetsEveryCallFindIt) {
  for (bool breakOn : {false, true}) {
    SCOPED_TRACE(breakOn);
    Machine machine;
    uint8_t readAfterwards = 0;
    ChildEnd end = RunChild(machine, [&] {
      CallDos(0x3301, breakOn ? 1 : 0);
      TypeControlC(machine);
      CallDos(0x2A00);  // the date
      readAfterwards = CallDos(0x0700);
    });
    EXPECT_EQ(end.wentOn, !breakOn);
    EXPECT_EQ(end.how, breakOn ? kEndedByControlC : 0);
    if (!breakOn) {
      EXPECT_EQ(readAfterwards, 0x03) << "the Ctrl-C still waits for the program";
    }
  }
}

TEST(ControlC, CtrlBreakIsNotedAndEndsTheProgramAtItsNextConsoleCall) {
  Machine machine;
  uint16_t biosKey = 0xFFFF;
  ChildEnd end = RunChild(machine, [&] {
    Stroke(machine, kKeyA);
    Stroke(machine, Key::kBreak, {Key::kCtrl});
    // The BIOS drops what was typed ahead and leaves a key of 0000h in its place.
    bios::Key key = bios::ReadKey();
    biosKey = static_cast<uint16_t>(key.scanCode << 8 | key.character);
    CallDos(0x0241);
  });
  EXPECT_EQ(biosKey, 0x0000);
  EXPECT_EQ(pc::PeekByte({0x40, 0x71}) & 0x80, 0x80);
  EXPECT_FALSE(end.wentOn);
  EXPECT_EQ(end.how, kEndedByControlC);
}

// A program's own handler of interrupt 23h, and how it returns.
enum class Answer { kIret, kRetfGoOn, kRetfEnd };
Answer answer;
int handlerCalls;
pc::HandlerEnd OwnControlC(pc::Regs& regs) {
  ++handlerCalls;
  regs.SetCarry(answer == Answer::kRetfEnd);
  return answer == Answer::kIret ? pc::kReturnFromInterrupt : pc::kReturnLeavingFlags;
}

TEST(ControlC, AProgramsOwnHandlerHasTheCallMadeAfreshOrEndsTheProgram) {
  for (Answer a : {Answer::kIret, Answer::kRetfGoOn, Answer::kRetfEnd}) {
    SCOPED_TRACE(static_cast<int>(a));
    Machine machine;
    sim::Script script(machine);
    script.Tap(kKeyC, {Key::kCtrl}).Type("a");
    answer = a;
    handlerCalls = 0;
    pc::FarPtr before = machine.Vector(0x23);
    uint8_t read = 0;
    pc::FarPtr stackBefore, stackAfter;
    ChildEnd end = RunChild(machine, [&] {
      dos::SetVector(0x23, pc::HandlerAddress(OwnControlC));
      stackBefore = machine.StackPointer();
      read = CallDos(0x0100);
      stackAfter = machine.StackPointer();
    });
    EXPECT_EQ(handlerCalls, 1);
    EXPECT_EQ(end.wentOn, a != Answer::kRetfEnd);
    if (end.wentOn) {
      EXPECT_EQ(read, 'a') << "the read made afresh";
      EXPECT_EQ(stackAfter, stackBefore);
    }
    EXPECT_EQ(machine.Vector(0x23), before) << "DOS puts back the vector its prefix kept";
  }
}

}  // namespace
