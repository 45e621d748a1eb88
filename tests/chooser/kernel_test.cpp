// The resident kernel on the simulated PC: the hot key, the safe moments for a pop-up,
// what the pop-up's routine finds, and what the interrupted program finds afterwards.
#include "chooser/kernel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/bios.h"
#include "pc/dos.h"
#include "pc/sim/bios/keymap.h"
#include "pc/sim/dos/dos.h"
#include "tests/chooser/kernel_fixture.h"
#include "tests/support/temp_directory.h"

namespace {

using sim::Key;
using test::ComputeFor;
using test::KernelFixture;
using test::ReadKeyThroughBios;

struct KernelTest : testing::Test, KernelFixture {
  KernelTest() { InstallResident(); }

  // Runs a foreground program that reads one key through the BIOS; the key it got.
  uint16_t ForegroundKey(uint8_t function = 0x00) {
    uint16_t key = 0;
    machine.Run([&] { key = ReadKeyThroughBios(function); });
    return key;
  }
};

TEST_F(KernelTest, F10PopsUpOverAProgramWaitingForAKeyInTheBios) {
  for (uint8_t function : {0x00, 0x10}) {
    SCOPED_TRACE(function);
    popUps.clear();
    script.Tap(Key::kF10).Type("a");
    EXPECT_EQ(ForegroundKey(function) & 0xFF, 'a') << "the F10 never reaches the program";
    ASSERT_EQ(popUps.size(), 1u);
  }
}

TEST_F(KernelTest, F10PopsUpOverAProgramWaitingInADosConsoleCall) {
  for (uint8_t function : {0x01, 0x07, 0x08}) {
    SCOPED_TRACE(function);
    popUps.clear();
    script.Tap(Key::kF10).Type("a");
    uint8_t character = 0;
    machine.Run([&] {
      pc::Regs regs;
      regs.SetAh(function);
      pc::intr(0x21, regs);
      character = regs.al();
    });
    EXPECT_EQ(character, 'a');
    EXPECT_EQ(popUps.size(), 1u);
  }
}

TEST_F(KernelTest, F10WithAShiftKeyReachesTheProgram) {
  struct Case {
    Key held;
    uint16_t key;
  };
  for (const Case& c : {Case{Key::kLeftShift, 0x5D00}, Case{Key::kRightShift, 0x5D00}, Case{Key::kCtrl, 0x6700},
                        Case{Key::kAlt, 0x7100}}) {
    SCOPED_TRACE(static_cast<int>(c.held));
    script.Tap(Key::kF10, {c.held});
    EXPECT_EQ(ForegroundKey(), c.key);
  }
  EXPECT_TRUE(popUps.empty());
}

TEST_F(KernelTest, F10WithALockKeyOnStillPopsUp) {
  for (Key lock : {Key::kCapsLock, Key::kNumLock, Key::kScrollLock}) {
    SCOPED_TRACE(static_cast<int>(lock));
    popUps.clear();
    script.Tap(lock).Tap(Key::kF10).Type("1");
    EXPECT_EQ(ForegroundKey() & 0xFF, '1');
    EXPECT_EQ(popUps.size(), 1u);
    script.Tap(lock).Type("1");  // the lock off again
    ForegroundKey();
  }
}

// A burst of keys whose codes all wait in the keyboard controller at once, as when the
// PC answers its keyboard late: the kernel never reads port 60h itself, so every key
// reaches the program whole and in order, and an F10 among them pops up once and
// reaches no one.
TEST_F(KernelTest, KeysThatWaitInTheKeyboardControllerAllReachTheProgram) {
  const std::string typed = "echo one two";
  script.Then([&] {
    for (char c : typed.substr(0, 5)) machine.keyboard().Tap(sim::KeystrokeFor(c)->key);
    machine.keyboard().Tap(Key::kF10);
    for (char c : typed.substr(5)) machine.keyboard().Tap(sim::KeystrokeFor(c)->key);
  });
  std::string got;
  machine.Run([&] {
    while (got.size() < typed.size()) got += static_cast<char>(ReadKeyThroughBios(0x00));
  });
  EXPECT_EQ(got, typed);
  EXPECT_EQ(popUps.size(), 1u);
}

TEST_F(KernelTest, ATimerTickStartsThePopUpOverAComputingProgram) {
  uint64_t pressed = machine.Ticks() + 3;
  machine.At(pressed, [this] { machine.keyboard().Tap(Key::kF10); });
  machine.Run([] { ComputeFor(10); });
  ASSERT_EQ(popUps.size(), 1u);
  EXPECT_EQ(popUps[0].tick, pressed + 1) << "at the first tick after the key";
}

// A request that meets DOS at work on a file uses up a tick of its time for each tick
// DOS is busy, and lapses after 18 of them; one that meets the disk's access in the BIOS
// waits it out however long it lasts.
TEST_F(KernelTest, ARequestLastsEighteenTicksOfDosAtWorkAndWaitsOutTheDisk) {
  test::TempDirectory directory;
  test::TempDirectory::Write("BOARD.DAT", "callers");
  struct Case {
    uint32_t dosTicks, diskTicks;
    bool popsUp;
  };
  for (const Case& c : {Case{18, 0, true}, Case{19, 0, false}, Case{0, 60, true}}) {
    SCOPED_TRACE(testing::Message() << c.dosTicks << " ticks of DOS, " << c.diskTicks << " of the disk");
    popUps.clear();
    uint64_t readEnds = 0;
    machine.Run([&] {
      dos::Result opened = dos::OpenFile("BOARD.DAT", dos::Access::kRead, dos::Sharing::kDenyNone);
      machine.dos().SetFileCallTicks(c.dosTicks);
      machine.disk().accessTicks = c.diskTicks;
      machine.At(machine.Ticks() + 1, [this] { machine.keyboard().Tap(Key::kF10); });
      std::array<uint8_t, 7> buffer;
      dos::ReadFile(static_cast<uint16_t>(opened.value), buffer);
      machine.dos().SetFileCallTicks(0);
      machine.disk().accessTicks = 0;
      readEnds = machine.Ticks();
      ComputeFor(30);
    });
    ASSERT_EQ(popUps.size(), c.popsUp ? 1u : 0u);
    if (c.popsUp) {
      EXPECT_EQ(popUps[0].tick, readEnds + 1);
    }
  }
  EXPECT_FALSE(bios::KeyWaiting()) << "the lapsed key left no trace";
}

TEST_F(KernelTest, ARequestWaitsOutALongBiosServiceAndThenPopsUp) {
  machine.printers()[0].status = 0x10;  // selected, busy
  machine.printers()[0].timeOutTicks = 60;
  uint64_t serviceEnds = 0;
  machine.Run([&] {
    machine.At(machine.Ticks() + 5, [this] { machine.keyboard().Tap(Key::kF10); });
    bios::PrintCharacter(0, 'x');
    serviceEnds = machine.Ticks();
    ComputeFor(5);
  });
  ASSERT_EQ(popUps.size(), 1u) << "the request did not count down while the BIOS was busy";
  EXPECT_EQ(popUps[0].tick, serviceEnds + 1);
}

TEST_F(KernelTest, ThePopUpRunsOnTheResidentCopysStackAsItsProcessWhileKeysAndTicksArrive) {
  char keyInPopUp = 0;
  uint32_t ticksInPopUp = 0;
  duringPopUp = [&] {
    dos::SetDiskTransferAddress({chooser::ownPsp.Get(), 0x0080});  // as the routine's own DOS work may
    keyInPopUp = static_cast<char>(ReadKeyThroughBios(0x00));
    uint32_t before = bios::TickCount();
    while (bios::TickCount() < before + 3) pc::idle();
    ticksInPopUp = bios::TickCount() - before;
  };
  // F10, then another F10 and an x for the routine, then time for the second F10's
  // request to fire if it had not been dropped.
  script.Tap(Key::kF10).Tap(Key::kF10).Type("x").Wait(20).Type("b");

  uint16_t foreground = 0;
  pc::FarPtr stackBefore, stackAfter, dtaAfter;
  uint16_t processAfter = 0;
  pc::Regs regs;
  machine.Run([&] {
    foreground = dos::CurrentPsp();
    dos::SetDiskTransferAddress({foreground, 0x0200});
    regs = {.bx = 0x1111, .cx = 0x2222, .dx = 0x3333, .si = 0x4444, .di = 0x5555, .bp = 0x6666, .ds = 0x7777,
            .es = 0x8888, .flags = pc::kCarryFlag};
    stackBefore = machine.StackPointer();
    machine.Interrupt(0x16, regs);
    stackAfter = machine.StackPointer();
    processAfter = dos::GetProcess();
    dtaAfter = dos::GetDiskTransferAddress();
  });

  ASSERT_EQ(popUps.size(), 1u) << "the second F10 was swallowed and its request dropped";
  const test::PopUpSeen& seen = popUps[0];
  EXPECT_EQ(seen.stack.segment, residentPsp());
  // The first of its handler stacks, to which the tick's handler moved.
  EXPECT_LE(seen.stack.offset, sim::Dos::Image::kInterruptStackTop);
  EXPECT_GT(seen.stack.offset, sim::Dos::Image::kInterruptStackTop - sim::Dos::Image::kInterruptStackSlice);
  EXPECT_EQ(seen.process, residentPsp());
  EXPECT_EQ(seen.diskTransferAddress, (pc::FarPtr{foreground, 0x0200})) << "unchanged";
  EXPECT_TRUE(seen.interruptsEnabled);
  EXPECT_EQ(keyInPopUp, 'x');
  EXPECT_EQ(ticksInPopUp, 3u);

  EXPECT_EQ(regs.al(), 'b');
  EXPECT_EQ(regs.bx, 0x1111);
  EXPECT_EQ(regs.cx, 0x2222);
  EXPECT_EQ(regs.dx, 0x3333);
  EXPECT_EQ(regs.si, 0x4444);
  EXPECT_EQ(regs.di, 0x5555);
  EXPECT_EQ(regs.bp, 0x6666);
  EXPECT_EQ(regs.ds, 0x7777);
  EXPECT_EQ(regs.es, 0x8888);
  EXPECT_TRUE(regs.Carry());
  EXPECT_TRUE(regs.flags & pc::kInterruptFlag);
  EXPECT_EQ(stackAfter, stackBefore);
  EXPECT_EQ(processAfter, foreground);
  EXPECT_EQ(dtaAfter, (pc::FarPtr{foreground, 0x0200}));
}

TEST(KernelHooked, ACopyThatHasHookedButIsNotResidentDoesNotPopUp) {
  KernelFixture fixture;
  int routineRuns = 0;
  static int* runs;
  runs = &routineRuns;
  fixture.script.Tap(Key::kF10).Type("a").Wait(20).Type("b");
  uint16_t first = 0, second = 0;
  fixture.machine.Run([&] {
    test::StartAndHook([] { ++*runs; });
    first = ReadKeyThroughBios(0x00);
    second = ReadKeyThroughBios(0x00);
    test::Unhook();
  });
  EXPECT_EQ(routineRuns, 0);
  EXPECT_EQ(first & 0xFF, 'a');
  EXPECT_EQ(second & 0xFF, 'b');
}

TEST_F(KernelTest, AProgramThatEndsWithFunction00hEndsAsWith4Ch) {
  bool cameBack = false;
  int code = machine.Run([&] {
    pc::Regs regs;
    regs.ax = 0x0037;
    pc::intr(0x21, regs);
    cameBack = true;
  });
  EXPECT_FALSE(cameBack);
  EXPECT_EQ(code, 0);
}

TEST_F(KernelTest, TheAbsoluteDiskServicesReturnWithTheCallersFlagsOnItsStack) {
  for (uint8_t service : {0x25, 0x26}) {
    SCOPED_TRACE(service);
    machine.Run([&] {
      pc::FarPtr before = machine.StackPointer();
      pc::Regs regs;
      regs.flags = pc::kZeroFlag;
      machine.Interrupt(service, regs);
      EXPECT_TRUE(regs.Carry()) << "no disk here: the result flags are in the flags register";
      EXPECT_EQ(machine.StackPointer(), before.Plus(static_cast<uint16_t>(-2)));
      EXPECT_EQ(machine.memory().Word(machine.StackPointer()), pc::kZeroFlag | pc::kInterruptFlag) << "the caller's own";
      machine.SetStackPointer(before);  // as the caller's POPF would
    });
  }
}

void NoRoutine() {}

TEST(KernelHooked, HookingASecondTimeInTheSameCopyDoesNothing) {
  KernelFixture fixture;
  fixture.machine.Run([] {
    pc::FarPtr dos = dos::GetVector(0x21);
    test::StartAndHook(NoRoutine);
    pc::FarPtr ours = dos::GetVector(0x21);
    EXPECT_FALSE(chooser::InstallHooks(chooser::kHotKey, NoRoutine));
    EXPECT_EQ(chooser::PreviousHandler(chooser::kDos).Get(), dos) << "not our own handler, which would loop";
    EXPECT_EQ(dos::GetVector(0x21), ours);
    test::Unhook();
  });
}

}  // namespace

// The pop-up's routine looks the variable INPCB up in the environment that `mode` picks.
struct EnvironmentLookup : KernelFixture {
  std::string found = "(no pop-up)";

  explicit EnvironmentLookup(uint16_t mode, uint8_t major = 5, uint8_t minor = 0) {
    machine.dos().SetVersion(major, minor);
    SetInpcb("OWN");
    InstallResident();
    duringPopUp = [this, mode] {
      chooser::SetEnvLookupMode(mode);
      found = std::string(chooser::ReadEnvironmentVariable("INPCB").view());
    };
    script.Tap(Key::kF10).Type("a");
  }

  void SetInpcb(const std::string& value) {
    auto& environment = machine.dos().environment();
    std::erase_if(environment, [](const std::string& v) { return v.starts_with("INPCB="); });
    environment.push_back("INPCB=" + value);
  }
};

TEST(KernelEnvironment, TheOwnProgramsOrTheInterruptedProgramsEnvironment) {
  for (uint16_t mode : {0, 2}) {
    SCOPED_TRACE(mode);
    EnvironmentLookup lookup(mode);
    lookup.SetInpcb("FOREGROUND");
    lookup.machine.Run([] { ReadKeyThroughBios(0x00); });
    EXPECT_EQ(lookup.found, mode == 0 ? "OWN" : "FOREGROUND");
  }
}

TEST(KernelEnvironment, OnlyTheWholeNameMatches) {
  EnvironmentLookup lookup(chooser::kInterruptedProgramsEnvironment);
  auto& environment = lookup.machine.dos().environment();
  std::erase_if(environment, [](const std::string& v) { return v.starts_with("INPCB="); });
  for (const char* decoy : {"INPCBX=Y", "XINPCB=Y", "INPC=Y", "inpcb=Y"}) environment.push_back(decoy);
  lookup.machine.Run([] { ReadKeyThroughBios(0x00); });
  EXPECT_EQ(lookup.found, "");
}

TEST(KernelEnvironment, AnEnvironmentWhoseBlockNamesAnotherOwnerIsEmpty) {
  EnvironmentLookup lookup(chooser::kInterruptedProgramsEnvironment);
  lookup.SetInpcb("FOREGROUND");
  lookup.machine.Run([] {
    uint16_t environment = pc::PeekWord({dos::CurrentPsp(), 0x2C});
    pc::PokeWord({static_cast<uint16_t>(environment - 1), 1}, 0x1234);
    ReadKeyThroughBios(0x00);
  });
  EXPECT_EQ(lookup.found, "");
}

TEST(KernelEnvironment, ThePrimaryShellsEnvironmentUnderEachDosVersion) {
  struct Version {
    uint8_t major, minor;
    uint16_t shellsPlace;  // where the shell's prefix segment keeps its environment's segment
  };
  const Version kVersions[] = {{2, 11, 0x0B1C}, {3, 0, 0x0B69},  {3, 10, 0x0BD3},
                               {3, 20, 0x0C05}, {3, 30, 0x002C}, {5, 0, 0x002C}};
  for (const Version& v : kVersions) {
    SCOPED_TRACE(testing::Message() << int(v.major) << "." << int(v.minor));
    EnvironmentLookup lookup(chooser::kInterruptedProgramsEnvironment, v.major, v.minor);
    lookup.SetInpcb("SHELL");
    lookup.machine.RunPrimaryShell([&] {
      uint16_t shell = dos::CurrentPsp();
      EXPECT_EQ(pc::PeekWord({shell, 0x16}), shell) << "its own parent";
      // A decoy environment of the shell's at every place this version does not use.
      dos::ShrinkToImage();
      uint16_t decoy = static_cast<uint16_t>(dos::AllocateMemory(1).value);
      const char kDecoy[] = "INPCB=DECOY\0";
      pc::WriteFar({decoy, 0}, {reinterpret_cast<const uint8_t*>(kDecoy), sizeof kDecoy});
      for (uint16_t place : {0x002C, 0x0B1C, 0x0B69, 0x0BD3, 0x0C05}) {
        if (place != v.shellsPlace) pc::PokeWord({shell, place}, decoy);
      }
      pc::Regs regs;
      regs.ax = 0x0800;  // waits at the prompt
      pc::intr(0x21, regs);
    });
    EXPECT_EQ(lookup.found, "SHELL");
  }
}
