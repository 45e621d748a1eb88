// Starting a program through DOS (4Bh): its command tail, environment and prefix, and
// its exit code back to the parent (4Dh).
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "pc/dos.h"
#include "pc/pc.h"
#include "pc/sim/dos/dos.h"
#include "pc/sim/machine/machine.h"
#include "tests/support/temp_directory.h"

namespace {

using sim::Machine;

struct Child {
  std::string tail;
  std::string comspec;
  std::string fileControlBlocks;  // drive and name of each, as text
  uint16_t psp = 0, parent = 0;
  uint8_t inDos = 0xFF;
};

struct DosExecTest : testing::Test {
  Machine machine;
  Child child;

  DosExecTest() {
    machine.InstallProgram("C:\\BIN\\CHILD.COM", [this] {
      std::array<uint8_t, 127> tail;
      child.tail.assign(reinterpret_cast<const char*>(tail.data()), dos::CommandTail(tail));
      std::array<uint8_t, 64> comspec;
      int16_t length = dos::GetEnvironment("COMSPEC", comspec);
      if (length > 0) child.comspec.assign(reinterpret_cast<const char*>(comspec.data()), static_cast<size_t>(length));
      child.psp = dos::CurrentPsp();
      for (uint16_t block : {0x5C, 0x6C}) {
        child.fileControlBlocks += static_cast<char>('0' + pc::PeekByte({child.psp, block}));
        for (uint16_t i = 1; i < 12; ++i)
          child.fileControlBlocks += static_cast<char>(pc::PeekByte({child.psp, static_cast<uint16_t>(block + i)}));
        child.fileControlBlocks += '|';
      }
      child.parent = pc::PeekWord({child.psp, 0x16});
      pc::Regs regs;
      regs.ax = 0x3400;
      pc::intr(0x21, regs);
      child.inDos = pc::PeekByte({regs.es, regs.bx});
      dos::Exit(static_cast<uint8_t>(child.tail.size()));
    });
  }
};

TEST_F(DosExecTest, TheChildGetsItsTailAndEnvironmentAndGivesBackItsCode) {
  uint16_t parent = 0;
  dos::Result ran;
  int code = machine.Run([&] {
    dos::ShrinkToImage();
    parent = dos::CurrentPsp();
    ran = dos::Exec("C:\\BIN\\child.com", " one two");
    dos::Exit(9);
  });
  EXPECT_EQ(code, 9);
  ASSERT_TRUE(ran.Ok()) << ran.error;
  EXPECT_EQ(ran.value, 8u) << "the child's exit code";
  EXPECT_EQ(child.tail, " one two");
  EXPECT_EQ(child.comspec, "C:\\COMMAND.COM");
  EXPECT_EQ(child.parent, parent);
  EXPECT_NE(child.psp, parent);
  EXPECT_EQ(child.inDos, 0) << "the child runs outside its parent's DOS call";
}

TEST_F(DosExecTest, ACodeIsTakenOnceAndAProgramThatJustReturnsGivesZero) {
  machine.InstallProgram("C:\\QUIET.COM", [] {});
  machine.Run([&] {
    dos::ShrinkToImage();
    EXPECT_EQ(dos::Exec("C:\\BIN\\CHILD.COM", "abc").value, 3u);
    EXPECT_EQ(dos::Exec("\\QUIET.COM", "").value, 0u);
  });
}

TEST_F(DosExecTest, TheCodeTellsHowTheProgramEnded) {
  machine.InstallProgram("C:\\KEEP.COM", [] {
    dos::ShrinkToImage();
    dos::KeepResident(5, pc::ImageParagraphs());
  });
  machine.Run([&] {
    dos::ShrinkToImage();
    EXPECT_EQ(dos::Exec("C:\\BIN\\CHILD.COM", "ab").value, 0x0002u);
    EXPECT_EQ(dos::Exec("C:\\KEEP.COM", "").value, 0x0305u) << "stayed resident";
  });
}

TEST_F(DosExecTest, AProgramIsFoundByItsWholePathOnly) {
  struct Case {
    const char* name;
    bool found;
  };
  const Case kCases[] = {
      {"C:\\BIN\\CHILD.COM", true}, {"c:/bin/child.com", true},      {"\\BIN\\CHILD.COM", true},
      {"C:\\BIN\\X\\..\\.\\CHILD.COM", true}, {"CHILD.COM", false}, {"C:\\CHILD.COM", false},
      {"C:\\DOS\\CHILD.COM", false}, {"D:\\BIN\\CHILD.COM", false},
  };
  machine.Run([&] {
    dos::ShrinkToImage();
    for (const Case& c : kCases) EXPECT_EQ(dos::Exec(c.name, "").Ok(), c.found) << c.name;
  });
}

TEST_F(DosExecTest, ARelativeNameIsTakenFromTheCurrentDirectory) {
  test::TempDirectory here;
  machine.InstallProgram("HERE.COM", [] {});
  machine.Run([&] {
    dos::ShrinkToImage();
    EXPECT_TRUE(dos::Exec("here.com", "").Ok());
    std::filesystem::current_path("/");
    EXPECT_EQ(dos::Exec("HERE.COM", "").error, dos::kFileNotFound);
    EXPECT_TRUE(dos::Exec(here.path().string() + "/HERE.COM", "").Ok());
  });
}

TEST_F(DosExecTest, AProgramOwnsAllTheMemoryUntilItGivesSomeBack) {
  machine.Run([&] {
    EXPECT_EQ(dos::Exec("C:\\BIN\\CHILD.COM", "x").error, 8) << "not enough memory";
    EXPECT_TRUE(dos::ShrinkToImage().Ok());
    EXPECT_EQ(dos::Exec("C:\\BIN\\CHILD.COM", "x").value, 1u);
  });
  EXPECT_EQ(child.tail, "x");
}

// The first two words of the tail, as file names in the prefix's file control blocks
// (drive 0 is the current one): the bytes are the command line's, not zeros.
TEST_F(DosExecTest, TheFirstTwoWordsOfTheTailAreFileControlBlocks) {
  struct Case {
    std::string tail, blocks;
  } cases[] = {
      {"", "0           |0           |"},
      {" /S", "0           |0           |"},
      {" a:report.txt b:*.c", "1REPORT  TXT|2????????C  |"},
      {"  ,palaver.cnf,x", "0PALAVER CNF|0           |"},
      {" averylongname.text two", "0AVERYLONTEX|0TWO        |"},
  };
  for (const Case& c : cases) {
    machine.Run([&] {
      dos::ShrinkToImage();
      dos::Exec("C:\\BIN\\CHILD.COM", c.tail);
    });
    EXPECT_EQ(child.fileControlBlocks, c.blocks) << "tail \"" << c.tail << '"';
    child.fileControlBlocks.clear();
  }
}

TEST_F(DosExecTest, AnUnknownProgramIsNotFound) {
  machine.Run([] { EXPECT_EQ(dos::Exec("NOSUCH.COM", "").error, dos::kFileNotFound); });
}

TEST_F(DosExecTest, ATooLongTailIsRefusedBeforeDos) {
  machine.Run([] { EXPECT_FALSE(dos::Exec("C:\\BIN\\CHILD.COM", std::string(127, 't')).Ok()); });
  EXPECT_TRUE(child.tail.empty());
}

TEST_F(DosExecTest, TheTailOfTheFirstProgram) {
  std::string seen;
  machine.Run(
      [&] {
        std::array<uint8_t, 127> tail;
        seen.assign(reinterpret_cast<const char*>(tail.data()), dos::CommandTail(tail));
      },
      " palaver.cnf");
  EXPECT_EQ(seen, " palaver.cnf");
}

}  // namespace
