// A real terminal for end-to-end tests: a detached tmux session on a server of its
// own (tmux -L), 80 × 25 unless told otherwise, with an interactive bash in it, so
// that a program runs there as a user runs it (job control, Ctrl+Z, fg), and the
// screen is read back as a person reads it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/host/styled_screen.h"

namespace test {

class TmuxSession {
 public:
  static bool Available();

  explicit TmuxSession(int width = 80, int height = 25);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Types a command line at the shell's prompt and Enter.
  void Run(std::string_view commandLine);
  // Keys by tmux's names ("Up", "C-c", "M-x", "F1", "Escape", "BTab").
  void SendKeys(const std::vector<std::string>& keys);
  // Text typed as it stands (UTF-8).
  void Type(std::string_view text);
  // Text pasted as a terminal pastes it: marked as a paste where the program asked for
  // that (bracketed paste), its line feeds sent as carriage returns.
  void Paste(std::string_view text);
  void Resize(int width, int height);
  // From now on, every byte the programs in the pane write to the terminal is added to
  // the file.
  void RecordOutputTo(const std::string& path);

  // The screen's rows as text, without trailing blanks.
  std::vector<std::string> Rows() const;
  std::string Screen() const;  // the rows joined by line feeds
  StyledScreen Styled() const;

  // Waits until the screen meets the condition, or gives up after a while; false then.
  bool WaitFor(const std::function<bool(const std::string& screen)>& condition) const;
  bool WaitForText(std::string_view text) const;
  bool WaitForNoText(std::string_view text) const;

  struct Cursor {
    int x = 0, y = 0;  // from 0
    bool visible = false;
  };
  Cursor CursorNow() const;

  // The program the shell runs in the foreground (the shell's newest child), or -1.
  pid_t ProgramPid() const;

 private:
  std::string Tmux(const std::vector<std::string>& arguments) const;

  std::string socket_;
  std::string socketPath_;  // tmux leaves the file behind when its server ends
};

// Runs a program (looked for along PATH) and gives what it wrote to standard output.
std::string Output(const std::vector<std::string>& arguments);

// A command line quoted for the shell as one word.
std::string ShellQuoted(std::string_view word);

// A shell command line that runs `command` and then reports below whatever it left on
// the screen whether the terminal's modes (stty) came back as they were, as
// "[modes kept]" or "[modes changed]", and its exit status as "[exit N]".
std::string Reporting(std::string_view command);

}  // namespace test
