// The presenter end to end: a program on the simulated PC shown in a real terminal
// (tmux), read back, typed at, stopped, resized and ended as a user would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "tests/host/tmux_session.h"

namespace test {
namespace {

// The demo program with the locale and terminal type given (LANG may be unset where
// the tests run).
std::string Demo(std::string_view locale = "C.UTF-8", std::string_view terminal = "tmux-256color",
                 std::string_view tail = "") {
  std::string command = "env LC_ALL=" + std::string(locale) + " TERM=" + std::string(terminal) + " " + ShellQuoted(HOST_DEMO);
  if (!tail.empty()) command += " " + std::string(tail);
  return command;
}

class Terminal : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    tmux_.emplace();
  }

  // Starts the demo below a line of the shell's, and waits for its screen.
  void StartDemo(const std::string& command) {
    tmux_->Run("echo 'before the program'; " + Reporting(command));
    ASSERT_TRUE(tmux_->WaitForText("Box and colours")) << tmux_->Screen();
  }

  std::string Row(int row) const {
    std::vector<std::string> rows = tmux_->Rows();
    return row <= static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row - 1)] : "";
  }

  std::optional<TmuxSession> tmux_;
};

TEST_F(Terminal, ShowsThePageTypesKeysAndGivesTheTerminalBack) {
  StartDemo(Demo());
  EXPECT_EQ(Row(1), "╔════════════════════╗");
  EXPECT_EQ(Row(2), "║ Box and colours    ║");
  EXPECT_EQ(Row(3), "╚════════════════════╝");
  EXPECT_EQ(Row(4), "┌─┬─┐ ░▒▓█ ☺☻♥ ⌂ été");
  StyledScreen screen = tmux_->Styled();
  // Row 5 is foreground 0 to 15 on black: PC blue (1) is ANSI blue (4), PC red (4) is
  // ANSI red (1), bright blue (9) is colour 12; row 6 the backgrounds; row 7 blinks.
  EXPECT_EQ(screen.At(5, 2).foreground, 4);
  EXPECT_EQ(screen.At(5, 5).foreground, 1);
  EXPECT_EQ(screen.At(5, 7).foreground, 3);  // brown
  EXPECT_EQ(screen.At(5, 10).foreground, 12);
  EXPECT_EQ(screen.At(5, 16).foreground, 15);
  EXPECT_EQ(screen.At(5, 2).background, 0);
  EXPECT_EQ(screen.At(6, 2).background, 4);
  EXPECT_EQ(screen.At(6, 5).background, 1);
  EXPECT_EQ(screen.At(6, 8).background, 7);
  EXPECT_TRUE(screen.At(7, 1).blink);
  EXPECT_EQ(screen.At(7, 1).foreground, 11);
  EXPECT_FALSE(screen.At(6, 1).blink);

  tmux_->Type("héllo");
  EXPECT_TRUE(tmux_->WaitForText("Typed: héllo")) << tmux_->Screen();
  struct KeyCase {
    const char* key;  // tmux's name
    const char* shown;
  };
  const KeyCase keys[] = {
      {"Up", "ch=E0 sc=48"},   {"C-Up", "ch=E0 sc=8D"}, {"Home", "ch=E0 sc=47"}, {"End", "ch=E0 sc=4F"},
      {"F1", "ch=00 sc=3B"},   {"F12", "ch=00 sc=86"},  {"S-F1", "ch=00 sc=54"}, {"C-c", "ch=03 sc=2E"},
      {"M-x", "ch=00 sc=2D"},  {"BTab", "ch=00 sc=0F"}, {"NPage", "ch=E0 sc=51"}, {"BSpace", "ch=08 sc=0E"},
  };
  for (const KeyCase& key : keys) {
    tmux_->SendKeys({key.key});
    EXPECT_TRUE(tmux_->WaitForText(std::string("Key: ") + key.shown)) << key.key << "\n" << tmux_->Screen();
  }

  tmux_->SendKeys({"Escape"});
  ASSERT_TRUE(tmux_->WaitForText("[exit 7]")) << tmux_->Screen();
  std::string screen2 = tmux_->Screen();
  EXPECT_NE(screen2.find("before the program"), std::string::npos) << screen2;
  EXPECT_EQ(screen2.find("Box and colours"), std::string::npos) << screen2;
  EXPECT_NE(screen2.find("Goodbye ☺\n[modes kept]\n[exit 7]"), std::string::npos) << screen2;
}

TEST_F(Terminal, EightColoursShowBrightAsBold) {
  StartDemo(Demo("C.UTF-8", "screen"));
  StyledScreen screen = tmux_->Styled();
  EXPECT_EQ(screen.At(5, 2).foreground, 4);
  EXPECT_FALSE(screen.At(5, 2).bold);
  EXPECT_EQ(screen.At(5, 10).foreground, 4);
  EXPECT_TRUE(screen.At(5, 10).bold);
  EXPECT_EQ(screen.At(1, 1).foreground, 7);
  EXPECT_TRUE(screen.At(1, 1).bold);
  EXPECT_EQ(screen.At(1, 1).background, 4);
}

TEST_F(Terminal, WithoutUtf8LinesAreTheTerminalsOwnAndLettersNearAscii) {
  StartDemo(Demo("C"));
  StyledScreen screen = tmux_->Styled();
  EXPECT_EQ(screen.Text(1), "┌────────────────────┐");
  EXPECT_EQ(screen.Text(2), "│ Box and colours    │");
  EXPECT_EQ(screen.Text(4), "┌─┬─┐ ░▒▒█ ooV ^ ete");
}

// A file of its own, for what the terminal received.
std::string Recording(std::string_view name) {
  std::string path = testing::TempDir() + "/host-demo-" + std::string(name) + "-" + std::to_string(getpid());
  std::filesystem::remove(path);
  return path;
}

std::string Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

TEST_F(Terminal, TheCursorFollowsTheBiosCursorItsVisibilityAndItsShape) {
  std::string recording = Recording("cursor");
  tmux_->RecordOutputTo(recording);
  StartDemo(Demo());
  tmux_->Type("ab");
  ASSERT_TRUE(tmux_->WaitForText("Typed: ab"));
  auto cursorIs = [this](int x, int y, bool visible) {
    return tmux_->WaitFor([&](const std::string&) {
      TmuxSession::Cursor cursor = tmux_->CursorNow();
      return cursor.x == x && cursor.y == y && cursor.visible == visible;
    });
  };
  EXPECT_TRUE(cursorIs(9, 10, true));  // after "ab" on row 11, typed from column 8
  tmux_->SendKeys({"F3"});
  EXPECT_TRUE(cursorIs(9, 10, false)) << "F3 hides it";
  tmux_->SendKeys({"F3"});
  EXPECT_TRUE(cursorIs(9, 10, true));
  EXPECT_EQ(Contents(recording).find("\x1b[1 q"), std::string::npos) << "a block before insert mode";
  tmux_->SendKeys({"IC"});  // the demo's insert mode: a block cursor
  EXPECT_TRUE(tmux_->WaitFor([&](const std::string&) { return Contents(recording).find("\x1b[1 q") != std::string::npos; }));
  tmux_->SendKeys({"Escape"});
  ASSERT_TRUE(tmux_->WaitForText("[exit 7]"));
  std::string bytes = Contents(recording);
  EXPECT_GT(bytes.rfind("\x1b[2 q"), bytes.rfind("\x1b[1 q")) << "the terminal's own cursor style comes back";
  std::filesystem::remove(recording);
}

TEST_F(Terminal, AProgramThatOnlyPrintsLeavesTheTerminalAlone) {
  std::string recording = Recording("usage");
  tmux_->RecordOutputTo(recording);
  tmux_->Run(Reporting(Demo("C.UTF-8", "tmux-256color", "usage")));
  ASSERT_TRUE(tmux_->WaitForText("[exit 0]")) << tmux_->Screen();
  EXPECT_NE(tmux_->Screen().find("Usage: demo ☺[modes kept]"), std::string::npos) << tmux_->Screen();
  std::string bytes = Contents(recording);
  EXPECT_EQ(bytes.find("\x1b[?1049h"), std::string::npos) << "the alternate screen was entered";
  EXPECT_EQ(bytes.find("\x1b[?25l"), std::string::npos) << "the cursor was hidden";
  std::filesystem::remove(recording);
}

TEST_F(Terminal, WithoutATerminalItCanUseTheProgramEndsWithAClearMessage) {
  struct Case {
    std::string command;
    const char* message;
  };
  const Case cases[] = {
      {Demo() + " </dev/null", "host_demo: the PC's screen needs a terminal, and standard input or output is not one"},
      {Demo("C.UTF-8", "dumb"), "host_demo: a terminal of type \"dumb\" cannot place its cursor"},
      {Demo("C.UTF-8", "no-such-terminal"), "host_demo: terminfo does not know the terminal type \"no-such-terminal\""},
  };
  int run = 0;
  for (const Case& c : cases) {
    // A mark of this run's own, lest the last run's screen be taken for this one's; the
    // shell works it out, so that the command line typed does not show it already.
    ++run;
    std::string done = "[run " + std::to_string(run) + " done]";
    tmux_->Run("clear; " + Reporting(c.command) + "; echo \"[run $((" + std::to_string(run) + ")) done]\"");
    ASSERT_TRUE(tmux_->WaitForText(done)) << c.command << "\n" << tmux_->Screen();
    std::string screen = tmux_->Screen();
    EXPECT_NE(screen.find("[exit 1]"), std::string::npos) << screen;
    std::erase(screen, '\n');  // the message may wrap at the 80th column
    EXPECT_NE(screen.find(c.message), std::string::npos) << screen;
    EXPECT_NE(screen.find("[modes kept]"), std::string::npos) << screen;
  }
}

TEST_F(Terminal, ASignalThatEndsTheProgramGivesTheTerminalBackFirst) {
  struct Case {
    int signal;
    const char* how;
  };
  // Through the wait, and (a fault, abort) from the signal's own handler.
  const Case cases[] = {{SIGTERM, "through the wait"}, {SIGQUIT, "through the wait"}, {SIGUSR1, "through the wait"},
                        {SIGALRM, "through the wait"}, {SIGSEGV, "in its handler"},    {SIGABRT, "in its handler"}};
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + ", " + c.how);
    std::string done = "[run " + std::to_string(++run) + " done]";
    // No core file where the test runs, and no sanitizer's report of a fault that was
    // only sent; the mark is worked out by the shell, so that the command line typed does
    // not show it already.
    tmux_->Run("clear; ulimit -c 0; echo 'before the program'; " + Reporting("ASAN_OPTIONS=handle_segv=0 " + Demo()) +
               "; echo \"[run $((" + std::to_string(run) + ")) done]\"");
    ASSERT_TRUE(tmux_->WaitForText("Box and colours")) << tmux_->Screen();
    pid_t program = tmux_->ProgramPid();
    ASSERT_GT(program, 0);
    kill(program, c.signal);
    ASSERT_TRUE(tmux_->WaitForText(done)) << tmux_->Screen();
    std::string screen = tmux_->Screen();
    EXPECT_NE(screen.find("before the program"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Box and colours"), std::string::npos) << screen;
    EXPECT_NE(screen.find("[modes kept]"), std::string::npos) << screen;
    EXPECT_NE(screen.find("[exit " + std::to_string(128 + c.signal) + "]"), std::string::npos) << screen;
  }
}

// Types the bytes one by one, `apart` after each other; gives the widest time that can
// have passed between two of them reaching the program (a busy machine stretches it).
std::chrono::milliseconds TypeApart(TmuxSession& tmux, std::initializer_list<const char*> bytes,
                                    std::chrono::milliseconds apart) {
  using Clock = std::chrono::steady_clock;
  std::chrono::milliseconds widest{0};
  std::optional<Clock::time_point> previousStart;
  for (const char* byte : bytes) {
    Clock::time_point start = Clock::now();
    tmux.Type(byte);
    if (previousStart) {
      widest = std::max(widest, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - *previousStart));
    }
    previousStart = start;
    std::this_thread::sleep_for(apart);
  }
  return widest;
}

TEST_F(Terminal, AKeyWhoseBytesComeApartIsStillOneKeyWithinTheEscapeDelay) {
  using std::chrono::milliseconds;
  struct Case {
    const char* escapeDelay;  // ESCDELAY
    milliseconds delay;       // what the program waits for the next byte
    const char* shown;
  };
  const Case cases[] = {{nullptr, milliseconds{100}, "Key: ch=E0 sc=48"},
                        {"500", milliseconds{500}, "Key: ch=E0 sc=48"},
                        {"20", milliseconds{20}, "Goodbye"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.escapeDelay ? c.escapeDelay : "unset");
    bool oneKey = std::string(c.shown) != "Goodbye";
    std::string command = Demo();
    if (c.escapeDelay) command = "ESCDELAY=" + std::string(c.escapeDelay) + " " + command;
    for (int attempt = 1;; ++attempt) {
      tmux_->Run("clear");
      StartDemo(command);
      // Up, ESC [ A, a byte every 50 ms as over a slow link. Where the machine was so busy
      // that two bytes came further apart than the delay, they were not typed as the case
      // means: again, in a fresh terminal.
      milliseconds widest = TypeApart(*tmux_, {"\x1b", "[", "A"}, milliseconds{50});
      if (!oneKey || widest < c.delay || attempt == 3) break;
      tmux_.emplace();
    }
    EXPECT_TRUE(tmux_->WaitForText(c.shown)) << tmux_->Screen();
    if (oneKey) {
      tmux_->SendKeys({"Escape"});
      ASSERT_TRUE(tmux_->WaitForText("Goodbye")) << tmux_->Screen();
    }
  }
}

TEST_F(Terminal, AStopGivesTheTerminalBackAndFgBringsThePageAgain) {
  tmux_->Run("echo 'before the program'; " + Demo());
  ASSERT_TRUE(tmux_->WaitForText("Box and colours")) << tmux_->Screen();
  tmux_->Type("ab");
  ASSERT_TRUE(tmux_->WaitForText("Typed: ab"));
  kill(tmux_->ProgramPid(), SIGTSTP);
  ASSERT_TRUE(tmux_->WaitForText("Stopped")) << tmux_->Screen();
  EXPECT_EQ(tmux_->Screen().find("Box and colours"), std::string::npos) << tmux_->Screen();
  tmux_->Run("fg");
  ASSERT_TRUE(tmux_->WaitForText("Typed: ab")) << tmux_->Screen();
  EXPECT_NE(tmux_->Screen().find("Box and colours"), std::string::npos);
  tmux_->Type("c");
  EXPECT_TRUE(tmux_->WaitForText("Typed: abc")) << tmux_->Screen();
  tmux_->SendKeys({"Escape"});
  ASSERT_TRUE(tmux_->WaitForText("Goodbye"));
  tmux_->Run("echo \"[exit $?]\"");
  EXPECT_TRUE(tmux_->WaitForText("[exit 7]")) << tmux_->Screen();
}

TEST_F(Terminal, ATerminalTooSmallGetsAMessageAndThePageWhenLargeEnough) {
  StartDemo(Demo());
  tmux_->Resize(60, 20);
  EXPECT_TRUE(tmux_->WaitForText("The terminal is 60 × 20; the PC's screen needs 80 × 25.")) << tmux_->Screen();
  tmux_->Resize(80, 25);
  EXPECT_TRUE(tmux_->WaitForText("Typed:")) << tmux_->Screen();
  EXPECT_EQ(Row(1), "╔════════════════════╗");
}

}  // namespace
}  // namespace test
