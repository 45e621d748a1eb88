// The terminal as the simulated PC's screen and keyboard. While the program waits, the
// terminal shows its text page and cursor, and the keys typed become the PC's scan
// codes; the PC's time follows the wall clock, and the wait sleeps on the terminal's
// input until a key comes or the next timer tick is due, so a program waiting for a
// key costs next to no processor time.
//
// The terminal is taken only when the program first waits for a key, so a program
// that only writes to standard output leaves it alone; it is given back by Restore
// or at the end. SIGTSTP gives it back for the stop and takes it again after; every
// other signal whose default ends the program comes out of the wait as EndedBySignal
// (a fault gives the terminal back from its handler: see TerminalRescue). While the
// terminal is too small for the page, the keys typed wait until it is large enough.
//
// A pasted text is typed as fast as the PC takes its keys, never faster than the BIOS's
// key buffer has room for; at most kMostKeysWaiting keys wait on the host, and the
// terminal is read no further until they are fewer, so a paste of any size costs a
// bounded amount of memory. Ctrl+C typed during a paste drops the pasted keys that
// still wait, and goes to the PC next.
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "terminal/host_key.h"
#include "terminal/key_decoder.h"
#include "terminal/lock_keys.h"
#include "terminal/page_painter.h"
#include "terminal/signal_pipe.h"
#include "terminal/screen.h"
#include "terminal/wall_clock.h"
#include "pc/sim/machine/machine.h"

namespace host {

class Terminal : public sim::Idler {
 public:
  static constexpr size_t kMostKeysWaiting = 1 << 16;

  explicit Terminal(sim::Machine& machine);
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void WaitForKey(sim::Machine& machine) override;
  void WaitForTime(sim::Machine& machine, uint64_t until) override;
  // Every 30 ms of a program's run at the most: the clock, the keys and the screen.
  void Running(sim::Machine& machine) override;

  // Gives the terminal back as it was found.
  void Restore();

 private:
  using Clock = WallClock::Clock;

  void TakeOver();
  void Render();
  // Sleeps until `deadline`, a signal, or input; takes what came.
  void Await(Clock::time_point deadline);
  void ReadInput();
  void DecodeInput();
  void Queue(const HostKey& key, bool pasted);
  void HandleSignals();
  void Stop();
  // Types the keys that came, as many as the BIOS's key buffer takes; true if any.
  bool TypeKeys();
  void CatchUp();
  // How long the input waits for the rest of a key that it may be the start of; none
  // after the function key prefix, whose digit may come whenever it likes.
  std::optional<std::chrono::milliseconds> RestOfKeyWait() const;

  struct WaitingKey {
    HostKey key;
    bool pasted;
  };

  sim::Machine& machine_;
  WallClock clock_;
  LockKeys lockKeys_;
  std::unique_ptr<SignalPipe> signals_;
  std::chrono::milliseconds escapeDelay_;
  std::unique_ptr<TerminalScreen> screen_;
  std::unique_ptr<PagePainter> painter_;
  std::optional<KeyDecoder> decoder_;
  std::string input_;
  bool pasting_ = false;
  Clock::time_point lastInput_;
  Clock::time_point nextLook_;  // when a running program's screen is shown next
  std::deque<WaitingKey> keys_;
};

}  // namespace host
