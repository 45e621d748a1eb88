#include "tests/host/tmux_session.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace test {
namespace {

// How long a wait may last before the test gives up: far beyond what a screen takes
// to come, even on a loaded machine.
constexpr auto kPatience = std::chrono::seconds(15);
constexpr auto kPollInterval = std::chrono::milliseconds(20);

}  // namespace

std::string Output(const std::vector<std::string>& arguments) {
  int ends[2];
  if (pipe(ends) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, ends[0]);
  posix_spawn_file_actions_addclose(&actions, ends[1]);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);
  std::string output;
  char buffer[4096];
  ssize_t count;
  while (!failed && (count = read(ends[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(count));
  close(ends[0]);
  if (failed) throw std::runtime_error("cannot start " + arguments[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return output;
}

bool TmuxSession::Available() {
  try {
    return Output({"tmux", "-V"}).starts_with("tmux");
  } catch (const std::exception&) {
    return false;
  }
}

TmuxSession::TmuxSession(int width, int height) {
  static std::atomic<int> sessions{0};
  socket_ = "pv-test-" + std::to_string(getpid()) + "-" + std::to_string(sessions++);
  // A tmux inside which the tests may run must not be taken for this one's server.
  unsetenv("TMUX");
  Tmux({"-f", "/dev/null", "new-session", "-d", "-x", std::to_string(width), "-y", std::to_string(height), "-e",
        "PS1=$ ", "-e", "HISTFILE=/dev/null", "--", "bash", "--norc", "--noprofile", "-i"});
  socketPath_ = Tmux({"display-message", "-p", "#{socket_path}"});
  socketPath_.erase(socketPath_.find_last_not_of('\n') + 1);
  if (!WaitForText("$")) throw std::runtime_error("the shell in tmux did not come up");
}

TmuxSession::~TmuxSession() {
  Tmux({"kill-server"});
  if (!socketPath_.empty()) unlink(socketPath_.c_str());
}

std::string TmuxSession::Tmux(const std::vector<std::string>& arguments) const {
  std::vector<std::string> command = {"tmux", "-L", socket_};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return Output(command);
}

void TmuxSession::Run(std::string_view commandLine) {
  Type(commandLine);
  SendKeys({"Enter"});
}

void TmuxSession::SendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> arguments = {"send-keys"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  Tmux(arguments);
}

void TmuxSession::Type(std::string_view text) { Tmux({"send-keys", "-l", std::string(text)}); }

void TmuxSession::Paste(std::string_view text) {
  Tmux({"set-buffer", "-b", "pasted", "--", std::string(text)});
  Tmux({"paste-buffer", "-p", "-d", "-b", "pasted"});
}

void TmuxSession::Resize(int width, int height) {
  Tmux({"resize-window", "-x", std::to_string(width), "-y", std::to_string(height)});
}

void TmuxSession::RecordOutputTo(const std::string& path) { Tmux({"pipe-pane", "-o", "cat >> " + ShellQuoted(path)}); }

std::vector<std::string> TmuxSession::Rows() const {
  std::vector<std::string> rows;
  std::istringstream lines(Screen());
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  return rows;
}

std::string TmuxSession::Screen() const { return Tmux({"capture-pane", "-p"}); }

StyledScreen TmuxSession::Styled() const { return StyledScreen(Tmux({"capture-pane", "-p", "-e"})); }

bool TmuxSession::WaitFor(const std::function<bool(const std::string& screen)>& condition) const {
  auto giveUp = std::chrono::steady_clock::now() + kPatience;
  while (!condition(Screen())) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

bool TmuxSession::WaitForText(std::string_view text) const {
  return WaitFor([text](const std::string& screen) { return screen.find(text) != std::string::npos; });
}

bool TmuxSession::WaitForNoText(std::string_view text) const {
  return WaitFor([text](const std::string& screen) { return screen.find(text) == std::string::npos; });
}

TmuxSession::Cursor TmuxSession::CursorNow() const {
  std::istringstream fields(Tmux({"display-message", "-p", "#{cursor_x} #{cursor_y} #{cursor_flag}"}));
  Cursor cursor;
  fields >> cursor.x >> cursor.y >> cursor.visible;
  return cursor;
}

pid_t TmuxSession::ProgramPid() const {
  std::string shell = Tmux({"display-message", "-p", "#{pane_pid}"});
  shell.erase(shell.find_last_not_of("\n") + 1);
  std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
  pid_t pid = -1;
  for (pid_t child; children >> child;) pid = child;
  return pid;
}

std::string ShellQuoted(std::string_view word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string Reporting(std::string_view command) {
  return "modes=$(stty -g); " + std::string(command) +
         "; status=$?; if [ \"$modes\" = \"$(stty -g)\" ]; then modes=kept; else modes=changed; fi; "
         "echo \"[modes $modes]\"; echo \"[exit $status]\"";
}

}  // namespace test
