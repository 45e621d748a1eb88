#include "linux/pvsetup_start.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace host {
namespace {

constexpr int kUsageError = 2, kRefused = 1;
constexpr char kCtrlC = 0x03;

termios keptSettings;

// A signal while the key is awaited ends the program as it would have, with the
// terminal's settings back.
void GiveBackAndEnd(int signal) {
  tcsetattr(STDIN_FILENO, TCSANOW, &keptSettings);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// One key, read without echo; false for Ctrl-C. Without a terminal there is nobody to
// ask, and whatever runs the editor then says so.
bool KeyToGoOn() {
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &keptSettings) != 0) {
    std::fputc('\n', stderr);
    return true;
  }
  termios oneKey = keptSettings;
  oneKey.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
  oneKey.c_cc[VMIN] = 1;
  oneKey.c_cc[VTIME] = 0;
  auto previousTerm = std::signal(SIGTERM, GiveBackAndEnd);
  auto previousHangUp = std::signal(SIGHUP, GiveBackAndEnd);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &oneKey);  // keys typed before the question do not answer it
  char key = 0;
  ssize_t got = read(STDIN_FILENO, &key, 1);
  tcflush(STDIN_FILENO, TCIFLUSH);  // the rest of a key that sends a sequence
  tcsetattr(STDIN_FILENO, TCSANOW, &keptSettings);
  std::signal(SIGTERM, previousTerm);
  std::signal(SIGHUP, previousHangUp);
  std::fputc('\n', stderr);
  return got == 1 && key != kCtrlC;
}

}  // namespace

std::variant<EditedFile, int> FileToEdit(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '\0') {
    if (argc > 2) std::fputs("pvsetup: one configuration file at a time; put a name with blanks in quotes\n", stderr);
    std::fputs("Usage: pvsetup palaver.cnf\n", stderr);
    return kUsageError;
  }
  std::variant<EditedFile, std::string> found = FindEditedFile(argv[1]);
  if (const std::string* refusal = std::get_if<std::string>(&found)) {
    std::fprintf(stderr, "pvsetup: %s\n", refusal->c_str());
    return kRefused;
  }
  EditedFile& file = std::get<EditedFile>(found);
  if (std::string obstacle = SaveObstacle(file); !obstacle.empty()) {
    std::fprintf(stderr, "pvsetup: %s cannot be saved: %s\n", argv[1], obstacle.c_str());
    std::fputs("Press a key to go on (a save then makes a rescue file), or Ctrl-C to stop.", stderr);
    std::fflush(stderr);
    if (!KeyToGoOn()) return kRefused;
  }
  return std::move(file);
}

}  // namespace host
