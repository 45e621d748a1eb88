// Batch files as DOS runs them, typed at the prompt of the simulated PC: a table of
// batch files and the screens they leave. The files of tests/dos/batch/ run in DOSBox
// too (tests/dos/batch_test.sh), whose command interpreter shows the same lines; the
// cases written out here use what DOSBox's interpreter lacks, or words it puts
// otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "tests/support/prompt_session.h"

namespace {

using test::PromptSession;
using test::TempDirectory;

using Screen = std::vector<std::string>;

// A session with the batch files that DOSBox runs too in its folder.
struct SharedCases : PromptSession {
  SharedCases() {
    for (const auto& file : std::filesystem::directory_iterator(PV_BATCH_CASES))
      std::filesystem::copy_file(file.path(), file.path().filename());
  }
};

// What a command typed at the prompt leaves on the screen, down to the next prompt.
Screen ScreenOf(PromptSession& session, const std::string& command) {
  Screen screen;
  session.script.Type(command + "\r").Then([&] { screen = session.RowsAfter(command); });
  session.Run();
  return screen;
}

TEST(BatchFiles, AutoexecRunsFirstAndTheEchoComesBackAfterIt) {
  PromptSession session;
  TempDirectory::Write("AUTOEXEC.BAT", "@echo off\r\necho Welcome to the board\r\n");
  session.script.Then([&] {
    EXPECT_EQ(session.Row(1), "Welcome to the board");
    EXPECT_EQ(session.Row(3), "C:\\>");
  });
  session.Run();
}

TEST(BatchFiles, ShowTheirCommandsWhileEchoIsOnAndEndTheShellWithExit) {
  PromptSession session;
  TempDirectory::Write("GREET.BAT", "echo hi\r\n@echo quiet\r\n");
  TempDirectory::Write("BYE.BAT", "exit\r\necho never\r\n");
  session.script.Type("greet\rcommand\recho nested\rexit\rbye\r");
  session.machine.RunPrimaryShell(sim::CommandInterpreter, "/P");
  EXPECT_TRUE(session.script.Finished());
  std::string output = session.Output();
  EXPECT_NE(output.find("\r\nC:\\>echo hi\r\nhi\r\nquiet\r\n"), std::string::npos) << output;
  EXPECT_EQ(output.find("@echo"), std::string::npos);
  EXPECT_NE(output.find("nested"), std::string::npos);
  EXPECT_EQ(output.find("never"), std::string::npos);
}

TEST(BatchFiles, TheCasesThatDosBoxRunsToo) {
  struct Case {
    const char* command;
    Screen screen;
  };
  const Case kCases[] = {
      {"params", {"params one two three nine", "one two ten", "[eleven] [ten]", ""}},
      {"vars", {"Node is 1, also 1.", "50% done, nothing unset", "100 sure", "[]", ""}},
      {"echoing", {"", "One", "", "C:\\>echo Two", "Two", "Three", "", "C:\\>rem a remark", "Four", ""}},
      {"labels", {"second", "first", "end", ""}},
      {"tests", {"equal", "not equal", "no parameter", "exists", "a wild card", "missing", "level 0 or more", "two tests", ""}},
      {"calling", {"before", "called one", "after the call", "chained two, not back", ""}},
      {"self", {"round x", "round xx", "round xxx", "round xxxx", "round xxxxx", "round xxxxxx", ""}},
      {"redirect", {"one", "two", "shown", "a b", "one", "two", "three", "in", "called quiet", ""}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.command);
    SharedCases session;
    EXPECT_EQ(ScreenOf(session, c.command), c.screen);
  }
}

TEST(BatchFiles, WhatOnlyDosHasAndItsMessages) {
  struct Case {
    const char* name;
    const char* batch;  // TEST.BAT, run as "test"
    Screen screen;
  };
  const Case kCases[] = {
      {"FOR over words and over the files a pattern matches",
       "@echo off\r\nfor %%v in (a b,c;d) do echo item %%v\r\nfor %%f in (*.TXT sub\\*.*) do echo file %%f\r\n",
       {"item a", "item b", "item c", "item d", "file ONE.TXT", "file TWO.TXT", "file sub\\THREE.TXT", ""}},
      {"FOR shows each command it runs while ECHO is on",
       "for %%v in (x y) do echo %%v\r\n",
       {"", "C:\\>for %v in (x y) do echo %v", "", "C:\\>echo x", "x", "", "C:\\>echo y", "y", ""}},
      {"a FOR in a FOR", "@echo off\r\nfor %%a in (1) do for %%b in (2) do echo %%a%%b\r\n", {"FOR cannot be nested", ""}},
      {"a GOTO without its label ends the batch file",
       "@echo off\r\necho before\r\ngoto nowhere\r\necho after\r\n", {"before", "Label not found", ""}},
      {"labels count eight characters, in any case",
       "@echo off\r\ngoto LABEL1234\r\necho skipped\r\n:label123xyz\r\necho found\r\n", {"found", ""}},
      {"tests DOS cannot read",
       "@echo off\r\nif\r\nif foo echo x\r\nif \"a\"==\"a\"\r\nif errorlevel x echo x\r\nif ==a echo x\r\nfor\r\n"
       "for %%v in (a) echo %%v\r\n",
       {"Syntax error", "Syntax error", "Syntax error", "Syntax error", "Syntax error", "Syntax error", "Syntax error", ""}},
      {"a command that is nowhere", "@echo off\r\nnosuchprogram\r\necho on\r\n", {"Bad command or file name", ""}},
      {"ECHO tells its state", "@echo off\r\necho\r\necho on\r\necho\r\n@echo off\r\n",
       {"ECHO is off", "", "C:\\>echo", "ECHO is on", ""}},
      {"PATH shows, sets and removes the search path",
       "@echo off\r\npath\r\npath c:\\one;c:\\two\r\npath\r\npath ;\r\npath\r\n",
       {"PATH=C:\\", "PATH=C:\\ONE;C:\\TWO", "No Path", ""}},
      {"VER", "@ver\r\n", {"", "DOS Version 5.00", ""}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    PromptSession session;
    TempDirectory::Write("TEST.BAT", c.batch);
    TempDirectory::Write("ONE.TXT", "");
    TempDirectory::Write("two.txt", "");
    std::filesystem::create_directory("sub");
    TempDirectory::Write("sub/three.txt", "");
    EXPECT_EQ(ScreenOf(session, "test"), c.screen);
  }
}

TEST(BatchFiles, ErrorlevelIsTheLastProgramsExitCode) {
  PromptSession session;
  session.machine.InstallProgram("CODE.COM", [] {
    std::array<uint8_t, 127> tail;
    uint8_t length = dos::CommandTail(tail);
    dos::Exit(static_cast<uint8_t>(length > 1 ? tail[1] - '0' : 0));
  });
  TempDirectory::Write("TEST.BAT",
                       "@echo off\r\ncode 3\r\nif errorlevel 4 echo four\r\nif errorlevel 3 echo three\r\n"
                       "if not errorlevel 3 echo below three\r\ncode\r\nif not errorlevel 1 echo zero\r\n");
  EXPECT_EQ(ScreenOf(session, "test"), (Screen{"three", "zero", ""}));
}

TEST(BatchFiles, PauseWaitsForAKey) {
  PromptSession session;
  TempDirectory::Write("TEST.BAT", "@echo off\r\necho one\r\npause\r\necho two\r\n");
  session.script.Type("test\r").Then([&] {
    EXPECT_EQ(session.Row(3), "one");
    EXPECT_EQ(session.Row(4), "Press any key to continue . . .");
    EXPECT_EQ(session.Row(5), "");
  });
  session.script.Type("x").Then([&] { EXPECT_EQ(session.Row(5), "two"); });
  session.Run();
}

// A batch file that starts itself goes on for as long as it does, in the memory of one.
TEST(BatchFiles, ABatchFileThatStartsItselfGoesOnWithoutLimit) {
  PromptSession session;
  std::string rounds(100, 'x');
  TempDirectory::Write("SELF.BAT", "@echo off\r\nset R=%R%x\r\nif not \"%R%\"==\"" + rounds + "\" self\r\necho done\r\n");
  EXPECT_EQ(ScreenOf(session, "self"), (Screen{"done", ""}));
  auto started = std::count(session.machine.dos().commandsRun().begin(), session.machine.dos().commandsRun().end(), "self");
  EXPECT_EQ(started, 100);
}

// Each CALL holds a little of DOS's memory until its batch file ends: one that calls
// itself for ever ends when DOS has none left, and gives it all back.
TEST(BatchFiles, ABatchFileThatCallsItselfEndsWhenDosHasNoMemoryLeft) {
  PromptSession session;
  // A resident program leaves DOS 64 KiB, so that the batch files need not fill all.
  session.machine.InstallProgram("HOG.COM", [] { dos::KeepResident(0, 0x9000 - 0x1000); });
  TempDirectory::Write("DEEP.BAT", "@echo off\r\ncall deep\r\n");
  session.script.Type("hog\rdeep\r").Then([&] { EXPECT_EQ(session.RowsAfter("deep"), (Screen{"Insufficient memory", ""})); });
  session.script.Type("mem\r");
  session.Run();
  std::string output = session.Output();
  unsigned long free = 0, largest = 0;
  ASSERT_EQ(std::sscanf(output.c_str() + output.rfind("bytes total"), "bytes total conventional memory %lu bytes free %lu",
                        &free, &largest),
            2);
  EXPECT_EQ(largest, free) << "all of it in one block again";
  EXPECT_GT(free, 50000u);
}

TEST(BatchFiles, ABatchFileThatIsGoneSaysSo) {
  PromptSession session;
  session.machine.InstallProgram("ERASE.COM", [] { dos::DeleteFile("GONE.BAT"); });
  TempDirectory::Write("GONE.BAT", "@echo off\r\nerase\r\necho never\r\n");
  EXPECT_EQ(ScreenOf(session, "gone"), (Screen{"Batch file missing", ""}));
}

TEST(BatchFiles, PromptCodes) {
  struct Case {
    const char* codes;
    Screen prompt;  // the rows from the prompt's first on
  };
  const Case kCases[] = {
      {"prompt $n$g", {"C>"}},
      {"prompt", {"C>"}},
      {"prompt [$p]$_$q$$$l$b$g$x$v", {"[C:\\]", "=$<|>DOS Version 5.00"}},
      {"prompt $d $t$h$h$h$h$h$h!", {"Wed 06-15-1994 10:00!"}},
      {"prompt=$e[1m$p$g", {"\x1B[1mC:\\>"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.codes);
    PromptSession session;
    session.script.Type(std::string(c.codes) + "\r").Then([&] {
      for (size_t i = 0; i < c.prompt.size(); ++i) EXPECT_EQ(session.Row(4 + static_cast<int>(i)), c.prompt[i]);
    });
    session.Run();
  }
}

}  // namespace
