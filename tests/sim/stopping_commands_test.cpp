// Ctrl-C, Ctrl+Break and Ctrl-S at the command interpreter, as on DOS: TYPE and DIR
// stopped, or held until a key; a batch file asking whether to end; and nothing left
// open behind a command stopped, however often it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/dos.h"
#include "tests/sim/keystrokes.h"
#include "tests/support/prompt_session.h"

namespace {

using sim::Key;
using test::PromptSession;
using test::TempDirectory;

constexpr Key kKeyC = static_cast<Key>(0x2E), kKeyS = static_cast<Key>(0x1F);

// A session whose DOS file calls each last a tick, so that time passes while a command
// works and a key can be struck in the middle of it.
struct SlowDisk : PromptSession {
  SlowDisk() { machine.dos().SetFileCallTicks(1); }

  // Strikes the key with `held` down, `ticks` after the script's step that calls this.
  void StrikeLater(uint64_t ticks, Key key, std::vector<Key> held) {
    machine.At(machine.Ticks() + ticks, [this, key, held] { sim_test::Stroke(machine, key, held); });
  }
  size_t Count(const std::string& text) {
    size_t count = 0;
    for (size_t at = Output().find(text); at != std::string::npos; at = Output().find(text, at + 1)) ++count;
    return count;
  }
};

std::string Lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

TEST(StoppingCommands, CtrlCAndCtrlBreakStopTypeAndDirAndLeaveNothingOpen) {
  struct Case {
    const char* command;
    std::vector<Key> keys;  // the key and those held with it
    const char* start;      // what the command shows first,
    const char* end;        // and last
  };
  const Case kCases[] = {
      {"type long.txt", {kKeyC, Key::kCtrl}, "line 0\r\n", "the end"},
      {"type long.txt", {Key::kBreak, Key::kCtrl}, "line 0\r\n", "the end"},
      {"dir", {kKeyC, Key::kCtrl}, "Volume in drive C", "bytes free"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.command);
    SlowDisk session;
    TempDirectory::Write("LONG.TXT", Lines(5000) + "the end\r\n");
    for (int i = 0; i < 40; ++i) TempDirectory::Write("FILE" + std::to_string(i) + ".TXT", "");
    // More times than a program has handles: each stopped TYPE closed its file.
    for (int round = 0; round < 25; ++round) {
      session.script.Type(c.command).Then([&] { session.StrikeLater(5, c.keys.front(), {c.keys.begin() + 1, c.keys.end()}); });
      session.script.Type("\r");
    }
    session.script.Type(std::string(c.command) + "\r");
    session.Run();
    EXPECT_EQ(session.Count(c.start), 26u) << "every one began";
    EXPECT_EQ(session.Count("^C\r\n"), 25u);
    EXPECT_EQ(session.Count(c.end), 1u) << "only the last ran to its end";
  }
}

TEST(StoppingCommands, CtrlSHoldsTheOutputUntilAKey) {
  SlowDisk session;
  TempDirectory::Write("LONG.TXT", Lines(2000) + "the end\r\n");
  size_t held = 0;
  session.script.Type("type long.txt").Then([&] { session.StrikeLater(5, kKeyS, {Key::kCtrl}); });
  session.script.Type("\r").Then([&] {
    held = session.Output().size();
    EXPECT_NE(session.Count("line 0\r\n"), 0u);
    EXPECT_EQ(session.Count("the end"), 0u) << "TYPE waits in the middle";
  });
  session.script.Wait(100).Then([&] { EXPECT_EQ(session.Output().size(), held) << "and writes nothing meanwhile"; });
  session.script.Type("x");
  session.Run();
  EXPECT_EQ(session.Count("the end"), 1u);
  EXPECT_EQ(session.Count("xexit"), 0u) << "the key that let it go on is taken, not typed at the prompt";
}

TEST(StoppingCommands, ABatchFileAsksWhetherToEnd) {
  struct Case {
    const char* name;
    const char* answer;
    std::vector<std::string> screen;  // below "C:\>test"
  };
  const Case kCases[] = {
      {"N goes on with the next line", "n",
       {"one", "Press any key to continue . . .^C", "Terminate batch job (Y/N)? N", "two", ""}},
      {"Y ends the batch file and the one that called it", "y",
       {"one", "Press any key to continue . . .^C", "Terminate batch job (Y/N)? Y", ""}},
      {"other keys are no answer", "xy",
       {"one", "Press any key to continue . . .^C", "Terminate batch job (Y/N)? Y", ""}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    PromptSession session;
    TempDirectory::Write("TEST.BAT", "@echo off\r\ncall inner\r\necho after the call\r\n");
    TempDirectory::Write("INNER.BAT", "@echo off\r\necho one\r\npause\r\necho two\r\n");
    session.script.Type("test\r").Tap(kKeyC, {Key::kCtrl}).Type(c.answer).Then([&] {
      std::vector<std::string> screen = c.screen;
      if (std::string(c.answer) == "n") screen.insert(screen.end() - 1, "after the call");
      EXPECT_EQ(session.RowsAfter("test"), screen);
    });
    session.Run();
  }
}

TEST(StoppingCommands, AProgramEndedByCtrlCInABatchFileAsksToo) {
  PromptSession session;
  session.machine.InstallProgram("WAITER.COM", [] {
    pc::Regs regs;
    regs.ax = 0x0100;  // waits for a key, through DOS
    pc::intr(0x21, regs);
    dos::WriteStdout("never\r\n");
  });
  TempDirectory::Write("TEST.BAT", "@echo off\r\nwaiter\r\necho after\r\n");
  session.script.Type("test\r").Tap(kKeyC, {Key::kCtrl}).Type("n").Then([&] {
    EXPECT_EQ(session.RowsAfter("test"), (std::vector<std::string>{"^C", "Terminate batch job (Y/N)? N", "after", ""}));
  });
  session.Run();
}

// A batch file that starts itself for ever, writing nothing, stops at a Ctrl-C.
TEST(StoppingCommands, ABatchFileThatRunsForEverStopsAtCtrlC) {
  SlowDisk session;
  TempDirectory::Write("LOOP.BAT", "@echo off\r\nset x=1\r\nloop\r\n");
  session.script.Then([&] { session.StrikeLater(200, kKeyC, {Key::kCtrl}); });
  session.script.Type("loop\r").Type("y").Then([&] {
    EXPECT_EQ(session.RowsAfter("loop"), (std::vector<std::string>{"^C", "Terminate batch job (Y/N)? Y", ""}));
  });
  session.Run();
}

}  // namespace
