// BOARD, the stand-in for the board host, as the sysop sees it: its screen and keys,
// the lines it receives, and the two ways it is made busy, each announced while it lasts.
#include "session/board.h"

#include <gtest/gtest.h>

#include <string>

#include "chooser/run_talkkey.h"
#include "pc/dos.h"
#include "pc/sim/dos/dos.h"
#include "pc/sim/machine/machine.h"
#include "pc/sim/script.h"
#include "tests/support/temp_directory.h"
#include "tests/support/text_page.h"

namespace {

using sim::Key;
using test::TempDirectory;

constexpr int kNewestLogRow = 19, kStatusRow = 23;

struct BoardTest : testing::Test {
  TempDirectory directory;
  sim::Machine machine;
  sim::Script script{machine};

  // The row's text without the time at its start and the blanks at its end.
  std::string LogRow(int row) const {
    std::string text = test::Row(machine, row).substr(11);
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  std::string StatusRow() const {
    std::string text = test::Row(machine, kStatusRow);
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  void Run() {
    script.Tap(Key::kEsc);
    machine.Run(session::RunBoard);
    EXPECT_TRUE(script.Finished());
  }
};

TEST_F(BoardTest, ShowsTheLinesItReceivesAndF10AsAChatRequest) {
  script.Then([&] {
    EXPECT_NE(test::Row(machine, 1).find("BOARD - bulletin board host"), std::string::npos);
    EXPECT_NE(test::Row(machine, 24).find("F10 Sysop chat   F5 Slow disk read   F6 Printer that does not answer   Esc End"),
              std::string::npos);
    EXPECT_EQ(StatusRow(), " Disk: idle                             Printer LPT1: ready");
  });
  script.Type("PAGE").Then([&] {
    EXPECT_EQ(test::TextAt(machine, 21, 1, 20), " Command line: PAGE ");
    EXPECT_EQ(test::Cursor(machine), (test::CursorPlace{21, 20}));
  });
  script.Type("\r").Tap(Key::kF10).Tap(Key::kEnter).Tap(Key::kF1).Then([&] {
    EXPECT_EQ(LogRow(kNewestLogRow - 3), "Received: PAGE");
    EXPECT_EQ(LogRow(kNewestLogRow - 2), "F10: the sysop asks for a chat");
    EXPECT_EQ(LogRow(kNewestLogRow - 1), "Received an empty line");
    EXPECT_EQ(LogRow(kNewestLogRow), "A key with scan code 3Bh: no use here");
    EXPECT_EQ(test::Row(machine, kNewestLogRow).substr(0, 11), " 10:00:00  ") << "with the time";
  });
  script.Tap(Key::kF10, {Key::kLeftShift}).Then([&] { EXPECT_EQ(LogRow(kNewestLogRow), "A key with scan code 5Dh: no use here"); });
  Run();
  EXPECT_EQ(test::Row(machine, 1), test::Padded("")) << "Esc ends it and leaves the screen blank";
}

TEST_F(BoardTest, ASlowDiskReadIsAnnouncedWhileDosIsBusyWithIt) {
  TempDirectory::Write("USERS", "Sysop\r\nCaller\r\n");
  uint64_t started = 0;
  std::string statusDuring;
  script.Then([&] {
    started = machine.Ticks();
    machine.At(started + 20, [&] { statusDuring = StatusRow(); });
  });
  script.Tap(Key::kF5).Then([&] {
    EXPECT_GE(machine.Ticks(), started + 55) << "about three seconds";
    EXPECT_EQ(LogRow(kNewestLogRow - 1), "Reading the user file USERS from a slow disk (about 3 seconds)");
    EXPECT_EQ(LogRow(kNewestLogRow), "USERS read: 15 bytes");
    EXPECT_EQ(StatusRow(), " Disk: idle                             Printer LPT1: ready");
    EXPECT_EQ(test::AttrAt(machine, kStatusRow, 8), 0x70);
  });
  Run();
  EXPECT_EQ(statusDuring, " Disk: reading USERS from a slow disk   Printer LPT1: ready");
}

// F10 pressed while the disk is read: DOS waits in the BIOS's disk service, which holds
// the request, and the bar comes once the read is done.
TEST_F(BoardTest, F10DuringTheSlowDiskReadShowsTheBarAfterIt) {
  TempDirectory::Write("USERS", "Sysop\r\nCaller\r\n");
  machine.InstallProgram("C:\\TALKKEY.COM", chooser::RunTalkKey);
  machine.Run([] {
    dos::ShrinkToImage();
    dos::Exec("C:\\TALKKEY.COM", " /S");
  });
  script.Then([&] { machine.At(machine.Ticks() + 10, [&] { machine.keyboard().Tap(Key::kF10); }); });
  script.Tap(Key::kF5).Then([&] {
    EXPECT_EQ(LogRow(kNewestLogRow), "USERS read: 15 bytes");
    EXPECT_NE(test::Row(machine, 2).find("(SPACE) toggles chat program"), std::string::npos);
  });
  script.Tap(Key::kEnter).Then([&] { EXPECT_EQ(LogRow(kNewestLogRow), "Received: PAGE"); });
  Run();
}

TEST_F(BoardTest, APrinterThatDoesNotAnswerKeepsTheBiosWaitingAndIsPutBackAfter) {
  std::string statusDuring;
  uint8_t colourDuring = 0;
  script.Then([&] {
    machine.At(machine.Ticks() + 20, [&] {
      statusDuring = StatusRow();
      colourDuring = test::AttrAt(machine, kStatusRow, 55);
    });
  });
  script.Tap(Key::kF6).Then([&] {
    EXPECT_EQ(LogRow(kNewestLogRow), "LPT1 timed out: nothing printed");
    EXPECT_EQ(machine.printers()[0].status, 0x90) << "ready again";
  });
  Run();
  EXPECT_EQ(statusDuring, " Disk: idle                             Printer LPT1: does not answer");
  EXPECT_EQ(colourDuring, 0x4F);
  EXPECT_TRUE(machine.printers()[0].received.empty());
}

}  // namespace
