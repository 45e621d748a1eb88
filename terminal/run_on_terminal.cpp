#include "terminal/run_on_terminal.h"

#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "terminal/ended_by_signal.h"
#include "terminal/speaker_sound.h"
#include "terminal/standard_output.h"
#include "terminal/terminal.h"
#include "encodings/utf8.h"
#include "pc/sim/dos/dos.h"

namespace host {
namespace {

// What DOS can hand a program in its prefix at offset 80h, beside the length and CR.
constexpr size_t kLongestTail = 126;

void EndBy(int signal) {
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Runs `run` with the terminal as the machine's screen and keyboard. A single program's
// standard output is printed afterwards; a session's stays on its screen.
int Present(std::string_view name, sim::Machine& machine, const std::function<int()>& run, bool session) {
  std::setlocale(LC_CTYPE, "");
  int exitCode = 1;
  std::optional<int> endingSignal;
  std::string failure;
  {
    SpeakerSound sound;
    machine.speaker().SetListener([&sound](uint32_t frequencyHz) { sound.Play(frequencyHz); });
    Terminal terminal(machine);
    try {
      exitCode = run();
    } catch (const EndedBySignal& ended) {
      endingSignal = ended.signal;
    } catch (const std::exception& error) {
      failure = error.what();
    }
    terminal.Restore();
    machine.speaker().SetListener(nullptr);
  }
  if (!session) {
    std::string output = StandardOutputForHost(machine.dos().standardOutput(), LocaleIsUtf8());
    std::fwrite(output.data(), 1, output.size(), stdout);
    std::fflush(stdout);
  }
  if (endingSignal) {
    EndBy(*endingSignal);
    return 128 + *endingSignal;  // the shell's way of telling it, if the signal did not end us
  }
  if (!failure.empty()) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(name.size()), name.data(), failure.c_str());
    return 1;
  }
  return exitCode;
}

}  // namespace

int RunOnTerminal(std::string_view name, sim::Machine& machine, const sim::Program& program, std::string_view tail) {
  if (tail.size() > kLongestTail) {
    std::fprintf(stderr, "%.*s: the command line is %zu characters long; DOS passes %zu at the most\n",
                 static_cast<int>(name.size()), name.data(), tail.size(), kLongestTail);
    return 1;
  }
  return Present(name, machine, [&] { return machine.Run(program, tail); }, false);
}

int RunSessionOnTerminal(std::string_view name, sim::Machine& machine, const sim::Program& shell) {
  return Present(name, machine, [&] { return machine.RunPrimaryShell(shell, "/P"); }, true);
}

}  // namespace host
