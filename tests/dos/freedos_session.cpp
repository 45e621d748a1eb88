// The FreeDOS side of the DOS harness: boots a diskette image on QEMU's PC, presses the
// keys of a key script (tests/dos/key_script.h) on the PC's keyboard, so that they come
// through its keyboard controller and interrupt, keeps the script's snapshots of the
// text page, and ends the machine once the screen shows that the run has ended.
//
//   freedos_session WORK IMAGE PAGES END [SCRIPT]
//
// WORK: a folder of the run's own, for QEMU's socket and log, KEYS.LOG (every key
// pressed, when and how) and END.SCR (the page at the end). PAGES: where the snapshots go, and when a wait times out
// FAILED.SCR (the page) and FAILED.TXT (the text waited for). END: what the screen
// shows once the run has ended. Exit code 0; 1 when a wait timed out; 2 when the run
// could not be made.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "pc/sim/bios/keymap.h"
#include "tests/dos/host_load.h"
#include "tests/dos/key_script.h"
#include "tests/dos/script_steps.h"
#include "tests/dos/qemu_pc.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using freedos::KeyEvent;

constexpr auto kTick = 54925us;
// Long enough for the PC to boot on a machine busy with other tests.
constexpr auto kWaitLimit = 30s;
constexpr auto kPoll = 20ms;
// How long a person holds a key down, at most.
constexpr auto kHoldTime = 50ms;
// The keyboard's repeat as the BIOS leaves it: 10.9 a second after half a second.
constexpr auto kRepeatDelay = 500ms;
constexpr auto kRepeatInterval = 92ms;
// QEMU's keyboard queue holds 16 bytes; a burst never overflows it.
constexpr size_t kQueueBytes = 16;
constexpr uint32_t kTextPage = 0xB8000, kPageBytes = 4000;
// No typist in DOS memory holds the script here: a script may be longer than in DOSBox.
constexpr size_t kScriptRoom = 8192;
constexpr uint32_t kKeyBufferHead = 0x41A;  // 0040:001A, the BIOS buffer's head, then its tail

struct Failed {};

struct Stroke {
  sim::Key key;
  bool shift = false, ctrl = false;
};

constexpr uint8_t kLastControlCharacter = 0x1A;  // Ctrl+Z

// The cursor block's keys, which send E0h before their code.
constexpr bool Grey(uint8_t scan) { return scan >= 0x47 && scan <= 0x53 && scan != 0x4A && scan != 0x4C && scan != 0x4E; }

// The key, and Shift or Ctrl, that give a BIOS key word: Ctrl with a letter for a
// control character.
Stroke StrokeFor(uint16_t word) {
  if (word == keyscript::kCtrlBreak) return {sim::Key::kBreak, false, true};
  auto character = static_cast<uint8_t>(word), scan = static_cast<uint8_t>(word >> 8);
  if (character == 0) return {static_cast<sim::Key>(Grey(scan) ? 0xE000 | scan : scan)};
  bool ctrl = character <= kLastControlCharacter && scan != 0 && character != '\r' && character != '\t' &&
              character != '\b' && character != 0x1B;
  auto stroke = sim::KeystrokeFor(static_cast<char>(ctrl ? 'a' + character - 1 : character));
  if (!stroke) throw std::invalid_argument("no key types character " + std::to_string(character));
  return {stroke->key, stroke->shift, ctrl};
}

// A key pressed and released: Shift or Ctrl around it where it needs one.
std::vector<KeyEvent> TapEvents(Stroke stroke) {
  std::vector<KeyEvent> events{{stroke.key, true}, {stroke.key, false}};
  for (auto [needed, held] : {std::pair{stroke.shift, sim::Key::kLeftShift}, {stroke.ctrl, sim::Key::kCtrl}}) {
    if (!needed) continue;
    events.insert(events.begin(), {held, true});
    events.push_back({held, false});
  }
  return events;
}

size_t QueueBytes(const std::vector<KeyEvent>& events) {
  size_t bytes = 0;
  for (const KeyEvent& event : events) bytes += static_cast<uint16_t>(event.key) > 0xFF ? 2 : 1;
  return bytes;
}

// A key word as the log shows it: its character, or its name or number in angle
// brackets.
std::string Shown(uint16_t word) {
  auto character = static_cast<uint8_t>(word);
  if (character > ' ' && character < 0x7F) return std::string(1, static_cast<char>(character));
  std::string_view name = keyscript::KeyName(character == ' ' ? keyscript::NamedKey("Space") : word);
  char number[8];
  std::snprintf(number, sizeof number, "%04X", word);
  return "<" + (name.empty() ? std::string(number) : std::string(name)) + ">";
}

std::string Shown(const std::vector<uint16_t>& words) {
  std::string text;
  for (uint16_t word : words) text += Shown(word);
  return text;
}

class Session {
 public:
  Session(freedos::QemuPc& pc, std::filesystem::path pages, std::ostream& log)
      : pc_(pc), pages_(std::move(pages)), log_(log), start_(Clock::now()), lastPress_(start_ - kTick) {}

  void Follow(const std::vector<uint8_t>& compiled) {
    std::vector<keyscript::Step> steps = keyscript::Steps(compiled);
    for (size_t at = 0; at < steps.size();) {
      const keyscript::Step& step = steps[at];
      if (step.kind == keyscript::kKey) {
        std::vector<uint16_t> words;
        for (; at < steps.size() && steps[at].kind == keyscript::kKey; ++at) words.push_back(steps[at].word);
        Press(words);
        continue;
      }
      std::string data(step.data);
      switch (step.kind) {
        case keyscript::kWait:
          WaitUntil([&] { return keyscript::PageShows(Page(), data); }, data);
          break;
        case keyscript::kTicks:
          std::this_thread::sleep_for(step.word * kTick);
          break;
        case keyscript::kSnap:
          WritePage(data + ".SCR");
          break;
        case keyscript::kPace:
          pace_ = step.word;
          break;
        case keyscript::kBusy:
          if (step.word) {
            load_.Start();
          } else {
            load_.Stop();
          }
          Log(step.word ? "busy" : "idle", "");
          break;
        default:
          break;
      }
      ++at;
    }
    load_.Stop();
  }

  void AwaitEnd(const std::string& end) { WaitUntil([&] { return keyscript::PageShows(Page(), end); }, end); }

  void KeepPage(const std::filesystem::path& file) {
    std::vector<uint8_t> page = Page();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(page.data()), page.size());
  }

 private:
  std::vector<uint8_t> Page() { return pc_.Read(kTextPage, kPageBytes); }

  void WritePage(const std::string& name) { KeepPage(pages_ / name); }

  void WaitUntil(const std::function<bool()>& done, const std::string& what) {
    for (auto limit = Clock::now() + kWaitLimit; !done();) {
      if (Clock::now() > limit) {
        WritePage("FAILED.SCR");
        std::ofstream(pages_ / "FAILED.TXT") << what;
        std::cerr << "freedos_session: the screen does not show \"" << what << "\"\n";
        throw Failed();
      }
      std::this_thread::sleep_for(kPoll);
    }
  }

  // A person's next key waits until the PC has taken the last one from the BIOS
  // buffer, and a tick has passed since it was pressed.
  void AwaitTaken() {
    WaitUntil(
        [&] {
          if (Clock::now() < lastPress_ + kTick) return false;
          std::vector<uint8_t> pointers = pc_.Read(kKeyBufferHead, 4);
          return pointers[0] == pointers[2] && pointers[1] == pointers[3];
        },
        "(the PC taking the keys typed)");
  }

  void Log(const std::string& how, const std::string& keys) {
    char time[16];
    std::snprintf(time, sizeof time, "%8.3f", std::chrono::duration<double>(Clock::now() - start_).count());
    log_ << time << "  " << how << "  " << keys << std::endl;
  }

  // The events one after the other, spread over `time`.
  void Spread(const std::vector<KeyEvent>& events, Clock::duration time) {
    for (size_t i = 0; i < events.size(); ++i) {
      if (i != 0) std::this_thread::sleep_for(time / static_cast<int>(events.size() - 1));
      Send(events[i]);
    }
  }

  void Press(const std::vector<uint16_t>& words) {
    switch (pace_) {
      case keyscript::kPersonPace:
        for (uint16_t word : words) {
          AwaitTaken();
          lastPress_ = Clock::now();
          Log("person", Shown(word));
          Spread(TapEvents(StrokeFor(word)), kHoldTime);
        }
        break;
      case keyscript::kBurstPace:
        PressInBursts(words);
        break;
      case keyscript::kHeldPace:
        Hold(words.front(), words.size());
        break;
      default: {
        auto interval = std::chrono::duration_cast<Clock::duration>(1s) / pace_;
        for (uint16_t word : words) {
          std::this_thread::sleep_until(lastPress_ + interval);
          lastPress_ = Clock::now();
          Log(std::to_string(pace_) + "/s", Shown(word));
          Spread(TapEvents(StrokeFor(word)), std::min<Clock::duration>(kHoldTime, interval / 2));
        }
      }
    }
  }

  void PressInBursts(const std::vector<uint16_t>& words) {
    std::vector<KeyEvent> burst;
    std::vector<uint16_t> burstWords;
    auto send = [&] {
      AwaitTaken();
      lastPress_ = Clock::now();
      Log("burst", Shown(burstWords));
      pc_.Send(burst);
      burst.clear();
      burstWords.clear();
    };
    for (uint16_t word : words) {
      std::vector<KeyEvent> tap = TapEvents(StrokeFor(word));
      if (QueueBytes(burst) + QueueBytes(tap) > kQueueBytes) send();
      burst.insert(burst.end(), tap.begin(), tap.end());
      burstWords.push_back(word);
    }
    if (!burst.empty()) send();
  }

  // Held down: the make code, repeated by the keyboard, then the break code.
  void Hold(uint16_t word, size_t times) {
    Stroke stroke = StrokeFor(word);
    AwaitTaken();
    lastPress_ = Clock::now();
    Log("held", Shown(word) + " " + std::to_string(times) + " times");
    if (stroke.shift) Send({sim::Key::kLeftShift, true});
    for (size_t i = 0; i < times; ++i) {
      if (i != 0) std::this_thread::sleep_for(i == 1 ? kRepeatDelay : kRepeatInterval);
      Send({stroke.key, true});
    }
    std::this_thread::sleep_for(kRepeatInterval / 2);
    Send({stroke.key, false});
    if (stroke.shift) Send({sim::Key::kLeftShift, false});
  }

  void Send(KeyEvent event) { pc_.Send({&event, 1}); }

  freedos::QemuPc& pc_;
  std::filesystem::path pages_;
  std::ostream& log_;
  Clock::time_point start_, lastPress_;
  uint16_t pace_ = keyscript::kPersonPace;
  freedos::HostLoad load_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || argc > 6) {
    std::cerr << "usage: freedos_session WORK IMAGE PAGES END [SCRIPT]\n";
    return 2;
  }
  std::filesystem::path work = argv[1];
  try {
    std::vector<uint8_t> steps = argc == 6 ? keyscript::CompileFile(argv[5], kScriptRoom) : std::vector<uint8_t>{};
    std::ofstream log(work / "KEYS.LOG");
    freedos::QemuPc pc(work, argv[2]);
    Session session(pc, argv[3], log);
    session.Follow(steps);
    session.AwaitEnd(argv[4]);
    session.KeepPage(work / "END.SCR");
    pc.Quit();
  } catch (const Failed&) {
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "freedos_session: " << error.what() << '\n';
    return 2;
  }
  return 0;
}
