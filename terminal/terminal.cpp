#include "terminal/terminal.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "terminal/cursor_look.h"
#include "terminal/ended_by_signal.h"
#include "terminal/function_key_prefix.h"
#include "terminal/key_typist.h"
#include "terminal/terminfo_keys.h"
#include "pc/sim/bios/data_area.h"

namespace host {
namespace {

// How long the rest of a key's sequence is waited for after each of its bytes, and so
// how long a lone ESC waits before it is the Esc key: 100 ms, as vim waits, so that a
// key split over a slow link still comes whole and Esc still answers at once. ESCDELAY
// (milliseconds) sets it, as for the programs that use ncurses.
std::chrono::milliseconds EscapeDelay() {
  constexpr std::chrono::milliseconds kUsual{100};
  const char* set = std::getenv("ESCDELAY");
  if (!set || !*set) return kUsual;
  char* end = nullptr;
  long milliseconds = std::strtol(set, &end, 10);
  if (*end || milliseconds < 0 || milliseconds > 60000) return kUsual;
  return std::chrono::milliseconds(milliseconds);
}

// Every signal whose default ends the program and that comes from outside it (a fault
// has TerminalRescue), and those that stop it, resume it and resize its terminal.
std::vector<int> CaughtSignals() {
  std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2,   SIGALRM, SIGVTALRM, SIGPROF,
                              SIGXCPU, SIGXFSZ, SIGPIPE, SIGPOLL, SIGPWR,  SIGSTKFLT, SIGTSTP, SIGCONT,   SIGWINCH};
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
  return signals;
}

// How often a program that runs on without waiting has its screen shown and its keys
// typed: often enough that its output streams and Ctrl+C answers at once, seldom enough
// that showing it costs little of its time.
constexpr std::chrono::milliseconds kRunningLookInterval{30};

// The machine's time at which the BIOS time of day turns to its next second. A program
// that waits for a key shows nothing finer than seconds (a clock, a time-out), so the
// wait sleeps until then rather than until the next tick: one wake-up a second instead
// of eighteen. The ticks in between still all arrive, as the machine catches up.
uint64_t NextSecondOfTheDay(sim::Machine& machine) {
  uint32_t ticks = machine.memory().Dword(sim::bda::At(sim::bda::kTickCount));
  uint64_t second = sim::bda::HundredthsOfTicks(ticks) / 100;
  uint64_t nextSecondTick = std::min<uint64_t>(sim::bda::FirstTickOf((second + 1) * 100), sim::bda::kTicksPerDay);
  uint64_t ticksLeft = std::max<uint64_t>(nextSecondTick - ticks, 1);
  return (machine.Ticks() + ticksLeft) * sim::kCountsPerTick;
}

}  // namespace

Terminal::Terminal(sim::Machine& machine)
    : machine_(machine),
      clock_(machine.Now()),
      lockKeys_(STDIN_FILENO),
      escapeDelay_(EscapeDelay()) {
  machine_.SetIdler(this);
}

Terminal::~Terminal() {
  Restore();
  machine_.SetIdler(nullptr);
}

void Terminal::Restore() {
  if (screen_) screen_->Leave(painter_->Release());
  painter_.reset();
  screen_.reset();
  signals_.reset();
}

void Terminal::TakeOver() {
  signals_ = std::make_unique<SignalPipe>();
  signals_->Catch(CaughtSignals());
  try {
    screen_ = std::make_unique<TerminalScreen>();
  } catch (...) {
    signals_.reset();
    throw;
  }
  painter_ = std::make_unique<PagePainter>(screen_->capabilities(), screen_->unicode());
  KeyTable keys = KeyTable::CommonForms();
  AddTerminfoKeys(keys);
  AddFunctionKeyPrefix(keys);
  const TerminalCapabilities& terminal = screen_->capabilities();
  PasteMarks paste;
  if (!terminal.pasteOn.empty()) paste = {terminal.pasteStart, terminal.pasteEnd};
  decoder_.emplace(std::move(keys), screen_->unicode(), std::move(paste));
}

void Terminal::WaitForKey(sim::Machine&) {
  if (!screen_) TakeOver();
  lockKeys_.Show(machine_);
  // What the terminal has sent already is taken in first, so that a Ctrl+C typed after
  // a long paste is seen while the paste is still being typed.
  Await(Clock::now());
  if (!TypeKeys()) {
    Render();
    Await(clock_.When(NextSecondOfTheDay(machine_)));
    TypeKeys();
  }
  CatchUp();
}

void Terminal::WaitForTime(sim::Machine&, uint64_t until) {
  Clock::time_point deadline = clock_.When(until);
  if (!screen_) {
    std::this_thread::sleep_until(deadline);
  } else {
    // Keys typed meanwhile go to the PC as they would on a PC, and the screen stays
    // current (a tone plays over a changed screen).
    while (Clock::now() < deadline) {
      Render();
      Await(deadline);
      TypeKeys();
    }
  }
  if (until > machine_.Now()) machine_.Pass(until - machine_.Now());
}

void Terminal::Running(sim::Machine&) {
  // A program that only writes to standard output has not taken the terminal.
  if (!screen_ || Clock::now() < nextLook_) return;
  nextLook_ = Clock::now() + kRunningLookInterval;
  Await(Clock::now());
  TypeKeys();
  Render();
  CatchUp();
}

void Terminal::Render() {
  if (painter_) screen_->Write(painter_->Paint(machine_.TextPage(), CursorLookOf(machine_), screen_->size()));
}

void Terminal::Await(Clock::time_point deadline) {
  std::optional<std::chrono::milliseconds> restOfKey = RestOfKeyWait();
  if (!input_.empty() && restOfKey) deadline = std::min(deadline, lastInput_ + *restOfKey);
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  short wanted = keys_.size() < kMostKeysWaiting ? POLLIN : 0;
  pollfd watched[2] = {{STDIN_FILENO, wanted, 0}, {signals_->fd(), POLLIN, 0}};
  int ready = poll(watched, 2, static_cast<int>(std::max<int64_t>(left, 0)));
  if (ready < 0 && errno != EINTR) throw std::system_error(errno, std::generic_category(), "poll");
  if (ready > 0 && watched[1].revents) HandleSignals();
  if (ready > 0 && watched[0].revents) ReadInput();
  DecodeInput();
}

void Terminal::ReadInput() {
  char bytes[512];
  ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // The end of the terminal's input, or an error reading it: the terminal is gone,
  // which is what SIGHUP says.
  if (count <= 0) throw EndedBySignal{SIGHUP};
  input_.append(bytes, static_cast<size_t>(count));
  lastInput_ = Clock::now();
}

void Terminal::DecodeInput() {
  std::optional<std::chrono::milliseconds> restOfKey = RestOfKeyWait();
  bool complete = restOfKey && Clock::now() >= lastInput_ + *restOfKey;
  while (!input_.empty()) {
    KeyDecoder::Decoded decoded = decoder_->Decode(input_, complete, pasting_);
    if (decoded.length == 0) break;
    input_.erase(0, decoded.length);
    if (decoded.key) Queue(*decoded.key, pasting_);
    pasting_ = decoded.pasting;
  }
}

void Terminal::Queue(const HostKey& key, bool pasted) {
  if (!pasted && key == HostKey::Typed('c').Ctrl()) std::erase_if(keys_, [](const WaitingKey& waiting) { return waiting.pasted; });
  keys_.push_back({key, pasted});
}

std::optional<std::chrono::milliseconds> Terminal::RestOfKeyWait() const {
  if (input_ == kFunctionKeyPrefix) return std::nullopt;
  return escapeDelay_;
}

void Terminal::HandleSignals() {
  for (int signal : signals_->Take()) {
    switch (signal) {
      case SIGWINCH:
        screen_->Resize();
        painter_->Invalidate();
        break;
      case SIGCONT:  // after a stop that was not ours (SIGSTOP): the terminal's modes may be others
        screen_->Return();
        painter_->Invalidate();
        break;
      case SIGTSTP:
        Stop();
        break;
      default:
        throw EndedBySignal{signal};
    }
  }
}

void Terminal::Stop() {
  screen_->Leave(painter_->Release());
  signals_->Release(SIGTSTP);
  raise(SIGTSTP);
  // Here again after SIGCONT.
  signals_->Catch({SIGTSTP});
  screen_->Return();
  painter_->Invalidate();
}

bool Terminal::TypeKeys() {
  if (keys_.empty() || !PagePainter::Fits(screen_->size())) return false;
  // The keys act on the page the user sees (drawn anew after a resize).
  Render();
  bool typed = false;
  sim::KeyboardController& keyboard = machine_.keyboard();
  while (!keys_.empty() && keyboard.Idle() && KeyBufferRoom(machine_) > 0) {
    TypeKey(machine_, keys_.front().key);
    keys_.pop_front();
    machine_.DeliverInterrupts();
    typed = true;
  }
  return typed;
}

void Terminal::CatchUp() {
  uint64_t now = clock_.Counts();
  if (now > machine_.Now()) machine_.Pass(now - machine_.Now());
}

}  // namespace host
