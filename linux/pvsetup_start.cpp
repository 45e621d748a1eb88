#include "linux/pvsetup_start.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "host/config_on_drive.h"

namespace host {
namespace {

constexpr int kUsageError = 2, kRefused = 1;
constexpr const char* kUsage = "Usage: pvsetup [--] palaver.cnf\n";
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
  // Options end at "--", so that a file's name may begin with "-" after it.
  std::vector<std::string> paths;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    if (options && argument == "--") {
      options = false;
    } else if (options && argument.starts_with('-')) {
      std::fprintf(stderr, "pvsetup: %s is not an option; give a file whose name begins with - after --\n", argv[i]);
      std::fputs(kUsage, stderr);
      return kUsageError;
    } else {
      paths.emplace_back(argument);
    }
  }
  if (paths.size() != 1 || paths[0].empty()) {
    if (paths.size() > 1) std::fputs("pvsetup: one configuration file at a time; put a name with blanks in quotes\n", stderr);
    std::fputs(kUsage, stderr);
    return kUsageError;
  }
  const char* named = paths[0].c_str();
  std::variant<EditedFile, std::string> found = FindEditedFile(paths[0]);
  if (const std::string* refusal = std::get_if<std::string>(&found)) {
    std::fprintf(stderr, "pvsetup: %s\n", refusal->c_str());
    return kRefused;
  }
  EditedFile& file = std::get<EditedFile>(found);
  std::string obstacle = SaveObstacle(file);
  if (!obstacle.empty()) std::fprintf(stderr, "pvsetup: %s cannot be saved: %s\n", named, obstacle.c_str());
  bool unixLineEnds = HasUnixLineEnds(file);
  if (unixLineEnds)
    std::fprintf(stderr, "pvsetup: %s has lines that end in LF alone; a save writes them with CR LF, as the chat program reads them\n",
                 named);
  if (!obstacle.empty() || unixLineEnds) {
    std::fputs(obstacle.empty() ? "Press a key to go on, or Ctrl-C to stop."
                                : "Press a key to go on (a save then makes a rescue file), or Ctrl-C to stop.",
               stderr);
    std::fflush(stderr);
    if (!KeyToGoOn()) return kRefused;
  }
  return std::move(file);
}

}  // namespace host
