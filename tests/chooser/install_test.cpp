// TALKKEY run from the command line: its switches, its messages, a second install, and
// taking a resident copy out again, on the simulated PC.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "chooser/resident_control.h"
#include "chooser/run_talkkey.h"
#include "pc/dos.h"
#include "pc/sim/dos/dos.h"
#include "tests/chooser/talkkey_pc.h"

namespace {

using sim::Key;
using test::TalkKeyPc;
using test::Typed;

constexpr std::string_view kBanner = "Palaver chat key 2.1";

std::string Said(std::string_view text) { return std::string(kBanner) + std::string(text) + "\r\n"; }

// What the chooser types for the host when the sysop presses F10 and ENTER at once.
std::vector<uint16_t> KeysOnEnter(TalkKeyPc& pc) {
  pc.script.Tap(Key::kF10).Tap(Key::kEnter).Type("#");
  return pc.HostKeys();
}

TEST(Install, TheSwitchesAndTheCommandWord) {
  struct Case {
    const char* tail;
    std::string said;
    std::string typed;  // for F10 and ENTER at once, before the ENTER typed after it
  };
  const Case kCases[] = {
      {"", Said(" installed"), "PAGE"},
      {" /c:chat", Said(" installed"), "CHAT"},
      {" \t/C:Chat", Said(" installed"), "CHAT"},
      {" /C:", Said(" installed"), ""},
      {" /C:CHAT /S", "", "CHAT /S"},
      {" /S /C:CHAT", "", "CHAT"},
      {" /s", "", "PAGE"},
      {" /C:ABCDEFGHIJKLMNOPQRS", Said(" installed"), "ABCDEFGHIJKLMN"},
      {" hello /C:X", Said(" installed"), "X"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.tail);
    TalkKeyPc pc;
    EXPECT_EQ(pc.Talkkey(c.tail), c.said);
    EXPECT_EQ(KeysOnEnter(pc), Typed(c.typed + "\r"));
  }
}

TEST(Install, ACommandWordThatHoldsTheRemovalSwitchRemoves) {
  TalkKeyPc pc;
  EXPECT_EQ(pc.Talkkey(" /C:/UPLOAD"), Said(" not resident"));
  EXPECT_EQ(pc.Talkkey(""), Said(" installed"));
  EXPECT_EQ(pc.Talkkey(" /C:/UPLOAD"), Said(" uninstalled"));
}

TEST(Install, OnlyInpcbYStopsTheRun) {
  struct Case {
    const char* inpcb;
    bool stops;
  };
  for (const Case& c : {Case{"y", false}, Case{"YES", false}, Case{" Y", false}, Case{"Y", true}}) {
    SCOPED_TRACE(c.inpcb);
    TalkKeyPc pc;
    pc.SetEnvironment("INPCB", c.inpcb);
    EXPECT_EQ(pc.Talkkey(""), c.stops ? "" : Said(" installed"));
    EXPECT_EQ(pc.Talkkey(" /U"), c.stops ? "" : Said(" uninstalled")) << "also /U is blocked";
  }
}

TEST(Install, ASecondInstallLeavesTheFirstCopyAlone) {
  TalkKeyPc pc;
  pc.Talkkey(" /C:FIRST");
  EXPECT_EQ(pc.Talkkey(" /C:SECOND"), Said(" already installed, TALKKEY /U to uninstall"));
  EXPECT_EQ(pc.Talkkey(" /C:THIRD /S"), "");
  EXPECT_EQ(KeysOnEnter(pc), Typed("FIRST\r"));
}

// The memory control blocks as (owner, size) from the first to the last.
std::vector<std::pair<uint16_t, uint16_t>> Blocks(sim::Machine& machine) {
  std::vector<std::pair<uint16_t, uint16_t>> blocks;
  sim::Memory& memory = machine.memory();
  for (uint16_t block = machine.dos().arena().first();;) {
    blocks.emplace_back(memory.Word({block, 1}), memory.Word({block, 3}));
    if (memory.Byte({block, 0}) != 'M') return blocks;
    block = static_cast<uint16_t>(block + memory.Word({block, 3}) + 1);
  }
}

std::vector<pc::FarPtr> Vectors(sim::Machine& machine) {
  std::vector<pc::FarPtr> vectors;
  for (uint8_t number : chooser::kInterruptNumber) vectors.push_back(machine.Vector(number));
  return vectors;
}

TEST(Remove, UninstallThenUninstallAgain) {
  TalkKeyPc pc;
  auto blocksBefore = Blocks(pc.machine);
  auto vectorsBefore = Vectors(pc.machine);
  pc.Talkkey("");
  uint16_t resident = pc.lastTalkkeyPsp();
  EXPECT_NE(Blocks(pc.machine), blocksBefore) << "its program, environment and save block stay";

  EXPECT_EQ(pc.Talkkey(" /U"), Said(" uninstalled"));
  EXPECT_EQ(Blocks(pc.machine), blocksBefore);
  EXPECT_EQ(Vectors(pc.machine), vectorsBefore);
  for (auto [owner, size] : Blocks(pc.machine)) EXPECT_NE(owner, resident);
  pc.machine.PassTicks(3);  // no vector leads into the freed memory
  pc.script.Tap(Key::kF10).Type("#");
  EXPECT_EQ(pc.HostKeys(), std::vector<uint16_t>{test::kF10Typed}) << "F10 is the host's again";

  EXPECT_EQ(pc.Talkkey(" /u"), Said(" not resident"));
}

TEST(Remove, SilentlyWithTheSilentSwitch) {
  TalkKeyPc pc;
  pc.Talkkey(" /S");
  EXPECT_EQ(pc.Talkkey(" /U /S"), "");
  EXPECT_EQ(pc.Talkkey(" /U"), Said(" not resident"));
}

// The owners of upper memory's blocks, from the first to the last.
std::vector<uint16_t> UpperOwners(sim::Machine& machine) {
  std::vector<uint16_t> owners;
  sim::Memory& memory = machine.memory();
  for (uint16_t block = sim::Dos::kUpperMemory;;) {
    owners.push_back(memory.Word({block, 1}));
    if (memory.Byte({block, 0}) != 'M') return owners;
    block = static_cast<uint16_t>(block + memory.Word({block, 3}) + 1);
  }
}

// Loaded high, the program itself, its environment and its save block lie in upper
// memory: a later run from low memory finds the copy there, and its removal frees every
// block it has there.
TEST(Remove, LoadedHighItIsFoundAndLeavesNoBlockInUpperMemory) {
  TalkKeyPc pc;
  pc.machine.dos().AddUpperMemory();
  auto blocksBefore = Blocks(pc.machine);
  pc.machine.Run(sim::CommandInterpreter, "/C lh talkkey");
  uint16_t resident = pc.lastTalkkeyPsp();
  EXPECT_GT(resident, sim::Dos::kUpperMemory) << "the program itself loaded high";
  auto owners = UpperOwners(pc.machine);
  EXPECT_EQ(std::count(owners.begin(), owners.end(), resident), 3) << "program, environment and save block";
  pc.machine.Run(sim::CommandInterpreter, "/C talkkey");
  pc.machine.Run(sim::CommandInterpreter, "/C talkkey /u");
  EXPECT_EQ(pc.machine.dos().standardOutput(),
            Said(" installed") + Said(" already installed, TALKKEY /U to uninstall") + Said(" uninstalled"));
  EXPECT_EQ(UpperOwners(pc.machine), std::vector<uint16_t>{0});
  EXPECT_EQ(Blocks(pc.machine), blocksBefore);
}

// A program that hooked DOS after TALKKEY did, and stays resident.
pc::FarPtr dosBeforeHook;
pc::HandlerEnd PassDosOn(pc::Regs&) { return pc::PassOn(dosBeforeHook); }

TEST(Remove, RefusedWhileAnotherProgramHooksAfterItAndDoneOnceItIsGone) {
  TalkKeyPc pc;
  auto vectorsBefore = Vectors(pc.machine);
  pc.Talkkey("");
  auto vectorsInstalled = Vectors(pc.machine);
  uint16_t other = 0;
  pc.machine.InstallProgram("HOOKER.COM", [&other] {
    other = dos::CurrentPsp();
    dosBeforeHook = dos::GetVector(0x21);
    dos::SetVector(0x21, pc::HandlerAddress(PassDosOn));
    dos::KeepResident(0, pc::ImageParagraphs());
  });
  pc.machine.Run([] {
    dos::ShrinkToImage();
    dos::Exec("HOOKER.COM", "");
  });

  EXPECT_EQ(pc.Talkkey(" /U"), Said(" uninstall failed"));
  auto vectors = Vectors(pc.machine);
  for (uint8_t vector = 0; vector < chooser::kHookedVectors; ++vector) {
    SCOPED_TRACE(int{chooser::kInterruptNumber[vector]});
    // Those before 21h in the order of removal are back; 21h and those after it are not.
    bool putBack = vector <= chooser::kPrinter;
    if (vector == chooser::kDos) continue;  // the other program's now
    EXPECT_EQ(vectors[vector], putBack ? vectorsBefore[vector] : vectorsInstalled[vector]);
  }
  pc.script.Tap(Key::kF10).Type("#");
  EXPECT_EQ(pc.HostKeys(), std::vector<uint16_t>{test::kF10Typed}) << "the hot key is off once 09h is back";
  EXPECT_EQ(pc.Talkkey(""), Said(" already installed, TALKKEY /U to uninstall")) << "the mark stays";

  // The other program goes, putting back what it found.
  pc.machine.Run([&other] {
    dos::SetVector(0x21, dosBeforeHook);
    dos::FreeMemory(pc::PeekWord({other, 0x2C}));
    dos::FreeMemory(other);
  });
  EXPECT_EQ(pc.Talkkey(" /U"), Said(" uninstalled"));
  EXPECT_EQ(Vectors(pc.machine), vectorsBefore);
  pc.machine.PassTicks(3);
}

// A DOS under the programs that refuses one function with an error, or none (0), and
// notes what the programs ask of it: the texts they write and the vectors they set.
struct WatchedDos {
  TalkKeyPc& pc;
  uint8_t refused;
  std::vector<std::string> noted;

  WatchedDos(TalkKeyPc& on, uint8_t refusedFunction) : pc(on), refused(refusedFunction) {
    pc::FarPtr dos = pc.machine.Vector(0x21);
    pc.machine.SetVector(0x21, pc.machine.PlaceService(0xE000, [this, dos](pc::Regs& regs) {
      if (regs.ah() == 0x40) {
        std::string text;
        for (uint16_t i = 0; i < regs.cx; ++i) text += static_cast<char>(pc::PeekByte(pc::FarPtr{regs.ds, regs.dx}.Plus(i)));
        noted.push_back(text);
      }
      if (regs.ah() == 0x25) noted.push_back("vector " + std::to_string(regs.al()));
      if (regs.ah() != refused) return pc.machine.CallAsInterrupt(dos, regs);
      regs.ax = 8;
      regs.bx = 0;
      regs.SetCarry(true);
    }));
  }
};

// " installed" is said before the first vector changes, and the keyboard is hooked last,
// once every other handler is in place.
TEST(Install, SaysSoFirstThenHooksTheKeyboardLast) {
  TalkKeyPc pc;
  WatchedDos dos(pc, 0);
  pc.Talkkey("");
  const std::vector<std::string> kExpected = {
      Said(" installed"), "vector 8",  "vector 16", "vector 19", "vector 20", "vector 22",
      "vector 23",        "vector 33", "vector 37", "vector 38", "vector 40", "vector 9"};
  EXPECT_EQ(dos.noted, kExpected);
}

// Every run ends with exit code 0, also when it stays resident or stops early.
TEST(Install, EveryRunEndsWithExitCode0) {
  struct Run {
    const char* tail;
    const char* inpcb;
  };
  TalkKeyPc pc;
  for (Run run : {Run{"", ""}, Run{"", ""}, Run{" /U", ""}, Run{" /U", ""}, Run{"", "Y"}}) {
    SCOPED_TRACE(testing::Message() << "\"" << run.tail << "\" with INPCB " << run.inpcb);
    pc.SetEnvironment("INPCB", run.inpcb);
    pc.Talkkey(run.tail);
    EXPECT_EQ(pc.lastExitCode(), 0);
  }
}

TEST(Remove, FailsWhileDosRefusesToFreeABlockAndIsDoneLater) {
  TalkKeyPc pc;
  auto vectorsBefore = Vectors(pc.machine);
  WatchedDos dos(pc, 0x49);
  pc.Talkkey("");
  EXPECT_EQ(pc.Talkkey(" /U"), Said(" uninstall failed"));
  EXPECT_EQ(pc.lastExitCode(), 0);
  EXPECT_EQ(pc.Talkkey(""), Said(" already installed, TALKKEY /U to uninstall")) << "the mark stays";
  dos.refused = 0;
  EXPECT_EQ(pc.Talkkey(" /U"), Said(" uninstalled"));
  vectorsBefore[chooser::kDos] = pc.machine.Vector(0x21);  // the watching DOS's
  EXPECT_EQ(Vectors(pc.machine), vectorsBefore);
}

// A PC the program's code cannot run on: one line, and the run ends before anything
// else, as every DOS lets a program end.
TEST(Install, APcTooOldForItGetsOneLineAndNothingElse) {
  struct Case {
    const char* what;
    sim::Processor processor;
    uint8_t major, minor;
  };
  const Case kCases[] = {{"an 8086", sim::Processor::k8086, 5, 0},
                         {"a 286", sim::Processor::k80286, 5, 0},
                         {"DOS 2.11", sim::Processor::k80386, 2, 11},
                         {"DOS 1.25", sim::Processor::k80386, 1, 25}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TalkKeyPc pc;
    pc.machine.SetProcessor(c.processor);
    pc.machine.dos().SetVersion(c.major, c.minor);
    auto vectors = Vectors(pc.machine);
    auto blocks = Blocks(pc.machine);
    EXPECT_EQ(pc.machine.Run(chooser::RunTalkKey), 0);
    EXPECT_EQ(pc.machine.dos().standardOutput(), "Needs a 386 and DOS 3.0 or later\r\n");
    EXPECT_EQ(Vectors(pc.machine), vectors);
    EXPECT_EQ(Blocks(pc.machine), blocks);
  }
}

// Started in a block that holds its file but not its whole image, it says so and ends
// before it clears anything past the file: DOS's memory is whole afterwards.
TEST(Install, TooLittleMemorySaysSoAndLeavesDosMemoryWhole) {
  TalkKeyPc pc;
  uint16_t ran = 0;
  dos::Result after;
  pc.machine.Run([&] {
    dos::ShrinkToImage();
    pc::Regs largest;
    largest.ax = 0x4800;
    largest.bx = 0xFFFF;
    pc::intr(0x21, largest);
    // What is left: the program's file and a little, less its environment's copy.
    constexpr uint16_t kLeft = sim::Dos::Image::kFileParagraphs + 40;
    dos::AllocateMemory(static_cast<uint16_t>(largest.bx - kLeft - 1));
    ran = static_cast<uint16_t>(dos::Exec("TALKKEY.COM", "").value);
    after = dos::AllocateMemory(1);
  });
  EXPECT_EQ(pc.machine.dos().standardOutput(), "Not enough memory\r\n");
  EXPECT_EQ(ran, 8);
  EXPECT_TRUE(after.Ok()) << "DOS follows its chain of blocks: " << after.error;
}

TEST(Install, WithoutMemoryForItsScreenBufferNothingStaysResident) {
  TalkKeyPc pc;
  WatchedDos noMemory(pc, 0x48);
  auto blocksBefore = Blocks(pc.machine);
  auto vectorsBefore = Vectors(pc.machine);
  EXPECT_EQ(pc.Talkkey(""), Said(" not installed, no memory for its screen buffer"));
  EXPECT_EQ(pc.lastExitCode(), 0);
  EXPECT_EQ(Blocks(pc.machine), blocksBefore);
  EXPECT_EQ(Vectors(pc.machine), vectorsBefore);
}

}  // namespace
