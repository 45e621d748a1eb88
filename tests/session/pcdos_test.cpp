// The DOS session itself, the real pcdos program, in a real 80 × 25 terminal: what a
// sysop sees and types, from the banner to EXIT, which gives the terminal back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/tmux_session.h"
#include "tests/support/temp_directory.h"

namespace test {
namespace {

class Pcdos : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    tmux_.emplace();
  }

  // Starts the session in the test's folder below a line of the shell's, and waits for
  // its prompt.
  void Start() {
    tmux_->Run("cd " + ShellQuoted(directory_.path().string()) + "; echo 'the shell was here'; " +
               Reporting("env LC_ALL=C.UTF-8 TERM=tmux-256color " + ShellQuoted(PCDOS)));
    ASSERT_TRUE(tmux_->WaitForText("F1-F10: also Ctrl+F then 1-9, 0.  EXIT ends.")) << tmux_->Screen();
    ASSERT_TRUE(tmux_->WaitForText("C:\\>")) << tmux_->Screen();
  }

  // A command line typed at the prompt.
  void Command(const std::string& line) {
    tmux_->Type(line);
    tmux_->SendKeys({"Enter"});
  }

  // Ends the session and checks that the terminal is as it was.
  void Exit() {
    Command("exit");
    ASSERT_TRUE(tmux_->WaitForText("[exit 0]")) << tmux_->Screen();
    EXPECT_TRUE(tmux_->WaitForText("[modes kept]"));
    EXPECT_TRUE(tmux_->WaitForText("the shell was here")) << "the screen from before the start is back";
    EXPECT_EQ(tmux_->Screen().find("C:\\>"), std::string::npos);
  }

  TempDirectory directory_;
  std::optional<TmuxSession> tmux_;
};

TEST_F(Pcdos, TheFolderIsDriveCAndBoardAndChatreqRunThere) {
  TempDirectory::Write("AUTOEXEC.BAT", "@echo off\r\necho Good evening, sysop\r\n");
  Start();
  EXPECT_TRUE(tmux_->WaitForText("Good evening, sysop"));
  Command("dir");
  ASSERT_TRUE(tmux_->WaitForText("AUTOEXEC BAT")) << tmux_->Screen();

  Command("board");
  ASSERT_TRUE(tmux_->WaitForText("F10 Sysop chat   F5 Slow disk read")) << tmux_->Screen();
  tmux_->Type("PAGE");
  tmux_->SendKeys({"Enter"});
  EXPECT_TRUE(tmux_->WaitForText("Received: PAGE")) << tmux_->Screen();
  // Without the chooser the host has F10 to itself. Ctrl+F then a digit is a function
  // key however late the digit comes.
  tmux_->SendKeys({"F10"});
  EXPECT_TRUE(tmux_->WaitForText("F10: the sysop asks for a chat")) << tmux_->Screen();
  tmux_->SendKeys({"C-f"});
  std::this_thread::sleep_for(std::chrono::seconds(1));
  tmux_->SendKeys({"5"});
  EXPECT_TRUE(tmux_->WaitForText("Reading the user file USERS")) << tmux_->Screen();
  EXPECT_TRUE(tmux_->WaitForText("No USERS file here")) << tmux_->Screen();
  tmux_->SendKeys({"Escape"});
  ASSERT_TRUE(tmux_->WaitForNoText("Sysop chat")) << tmux_->Screen();

  Command("chatreq");
  EXPECT_TRUE(tmux_->WaitForText("No chat request (chatFlag at 0040:00F8 is 0)")) << tmux_->Screen();
  Exit();
}

// Host names DOS cannot spell, and two that differ only in case, each with a DOS name
// of its own; the session's programs in their folder on the path, with the tail typed.
TEST_F(Pcdos, EveryHostNameHasADosNameAndAProgramGetsTheTailAsTyped) {
  TempDirectory::Write("CMakeLists.txt", "cmake");
  TempDirectory::Write("A long name.txt", "long");
  TempDirectory::Write("dup.txt", "lower case");
  TempDirectory::Write("DUP.TXT", "capitals");
  Start();
  Command("dir /w");
  ASSERT_TRUE(tmux_->WaitForText("ALONGN~1.TXT    CMAKEL~1.TXT    COMMAND.COM     DUP.TXT         DUP~1.TXT"))
      << tmux_->Screen();
  EXPECT_TRUE(tmux_->WaitForText("[PCDOS]")) << tmux_->Screen();
  Command("type dup~1.txt");
  EXPECT_TRUE(tmux_->WaitForText("lower case")) << tmux_->Screen();
  Command("talkkey/u");
  EXPECT_TRUE(tmux_->WaitForText("Palaver chat key 2.1 not resident")) << tmux_->Screen();
  Exit();
}

// The DOS build's TALKKEY.COM where a sysop copied it beside the board runs as the
// session's TALKKEY (with no path, nothing else could), installed quietly by an
// AUTOEXEC.BAT; a program file the PC cannot run fails as on DOS.
TEST_F(Pcdos, TheDosBuildsProgramFilesRunAndOutputGoesWhereItIsRedirected) {
#ifndef PV_DOS_DIST
  GTEST_SKIP() << "this build makes no DOS programs";
#else
  std::filesystem::copy_file(PV_DOS_DIST "/TALKKEY.COM", "TALKKEY.COM");
  TempDirectory::Write("STRANGER.COM", "\xB4\x4C\xCD\x21");  // MOV AH,4Ch; INT 21h
  TempDirectory::Write("AUTOEXEC.BAT", "@echo off\r\npath ;\r\ntalkkey >nul\r\necho Ready.\r\n");
  Start();
  ASSERT_TRUE(tmux_->WaitForText("Ready.")) << tmux_->Screen();
  EXPECT_EQ(tmux_->Screen().find(" installed"), std::string::npos) << tmux_->Screen();
  Command("talkkey | stranger");
  EXPECT_TRUE(tmux_->WaitForText("EXEC failure")) << tmux_->Screen();
  Command("talkkey /u > removed.txt");
  Command("echo done");
  ASSERT_TRUE(tmux_->WaitForText("done")) << tmux_->Screen();
  EXPECT_EQ(tmux_->Screen().find(" uninstalled"), std::string::npos) << tmux_->Screen();
  Exit();
  EXPECT_EQ(TempDirectory::Read("removed.txt"), "Palaver chat key 2.1 uninstalled\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 4)
      << "no pipe's file left beside AUTOEXEC.BAT, STRANGER.COM, TALKKEY.COM and removed.txt";
#endif
}

// TYPE of a file far larger than the screen shows its lines as it goes, and Ctrl-C
// stops it where it is.
TEST_F(Pcdos, TypeStreamsAndCtrlCStopsIt) {
  {
    std::ofstream file("BIG.TXT", std::ios::binary);
    char line[32];
    for (int i = 0; i < 1000000; ++i) file.write(line, std::snprintf(line, sizeof line, "line %08d of many\r\n", i));
    file << "the end\r\n";
  }
  Start();
  Command("type big.txt");
  ASSERT_TRUE(tmux_->WaitForText(" of many")) << tmux_->Screen();
  tmux_->SendKeys({"C-c"});
  ASSERT_TRUE(tmux_->WaitFor([](const std::string& screen) {
    size_t stopped = screen.find("^C");
    return stopped != std::string::npos && screen.find("C:\\>", stopped) != std::string::npos;
  })) << tmux_->Screen();
  EXPECT_EQ(tmux_->Screen().find("the end"), std::string::npos);
  Exit();
}

// The chat-key chooser over the board host, end to end.
TEST_F(Pcdos, TalkkeyPopsUpOverTheBoardHostAndTypesPage) {
  Start();
  Command("talkkey");
  ASSERT_TRUE(tmux_->WaitForText("Palaver chat key 2.1 installed")) << tmux_->Screen();

  Command("board");
  ASSERT_TRUE(tmux_->WaitForText("F10 Sysop chat")) << tmux_->Screen();
  for (const std::vector<std::string>& f10 : {std::vector<std::string>{"F10"}, std::vector<std::string>{"C-f", "0"}}) {
    tmux_->SendKeys(f10);
    ASSERT_TRUE(tmux_->WaitForText("(SPACE) toggles chat program (ENTER) to begin (ESC) aborts")) << tmux_->Screen();
    tmux_->SendKeys({"Enter"});
    ASSERT_TRUE(tmux_->WaitForNoText("(SPACE) toggles chat program")) << tmux_->Screen();
  }
  EXPECT_TRUE(tmux_->WaitFor([](const std::string& screen) {
    size_t first = screen.find("Received: PAGE");
    return first != std::string::npos && screen.find("Received: PAGE", first + 1) != std::string::npos;
  })) << tmux_->Screen();
  EXPECT_EQ(tmux_->Screen().find("F10: the sysop asks for a chat"), std::string::npos) << "the chooser kept the F10";
  tmux_->SendKeys({"Escape"});
  ASSERT_TRUE(tmux_->WaitForNoText("F10 Sysop chat")) << tmux_->Screen();

  Command("chatreq");
  EXPECT_TRUE(tmux_->WaitForText("Chat request: Y (chatFlag at 0040:00F8 is 89)")) << tmux_->Screen();
  Command("talkkey /U");
  EXPECT_TRUE(tmux_->WaitForText(" uninstalled")) << tmux_->Screen();
  Exit();
}

// A text pasted past the end of the command line: the line keeps what it holds and the
// session answers the next command at once; Ctrl+C ends a line while a paste is still
// being typed.
TEST_F(Pcdos, APasteLongerThanTheCommandLineLeavesTheSessionAnswering) {
  Start();
  tmux_->Paste("echo " + std::string(995, 'x'));
  tmux_->SendKeys({"Enter"});
  auto hasRow = [this](const std::string& wanted) {
    return tmux_->WaitFor([&](const std::string&) {
      for (const std::string& row : tmux_->Rows())
        if (row == wanted) return true;
      return false;
    });
  };
  EXPECT_TRUE(hasRow(std::string(42, 'x'))) << "the echo of 122 x's, on a row of 80 and one of 42\n" << tmux_->Screen();
  Command("echo done");
  EXPECT_TRUE(hasRow("done")) << tmux_->Screen();

  // Ctrl-C once the line is full, while most of the paste still waits to be typed: it
  // ends the line and drops the rest, so that none of it reaches the next prompt. Sent
  // earlier, it would as rightly end a line not yet full.
  tmux_->Paste(std::string(5000, 'y'));
  EXPECT_TRUE(hasRow(std::string(51, 'y'))) << tmux_->Screen();
  tmux_->SendKeys({"C-c"});
  EXPECT_TRUE(hasRow(std::string(51, 'y') + "^C")) << tmux_->Screen();
  Command("echo still here");
  EXPECT_TRUE(hasRow("still here")) << tmux_->Screen();
  Exit();
}

}  // namespace
}  // namespace test
