#include "chooser/pop_up.h"

#include "chooser/chooser_settings.h"
#include "chooser/environment.h"
#include "chooser/key_buffer.h"
#include "console/clock.h"
#include "console/key_code.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "pc/pc.h"

namespace chooser {
namespace {

constexpr uint16_t kSavedBytes = 480;  // three rows of 80 cells
constexpr int32_t kSecondsToChoose = 9;
constexpr int32_t kSecondsPerDay = 86400;
constexpr uint16_t kF10Key = 0x4400;  // as the BIOS stores it: scan code 44h, no character

// The bar: a frame of double sides and single lines around one row of text.
struct FrameRow {
  char left, inside, right;
};
constexpr FrameRow kFrame[3] = {{'\xD6', '\xC4', '\xB7'}, {'\xBA', ' ', '\xBA'}, {'\xD3', '\xC4', '\xBD'}};
constexpr std::string_view kBarText = " Palaver  PCBoard  (SPACE) toggles chat program (ENTER) to begin (ESC) aborts ";
static_assert(kBarText.size() == 78);

constexpr std::string_view kHostItem = "PCBoard";
constexpr int16_t kChatItemColumn = 3, kHostItemColumn = 12;

enum Choice { kChatProgram = 1, kHost = 2 };

// The selected item stands out in black (or, on the colour bar, blue) on light grey.
TextAttr SelectedAttr(TextAttr bar) { return bar == 0x1F ? 0x71 : 0x70; }

void DrawItems(Choice choice) {
  uint16_t screen = videoSegment.Get();
  TextAttr bar = barAttr.Get();
  console::WriteText(screen, chatItemLabel.Get(), 2, kChatItemColumn, choice == kChatProgram ? SelectedAttr(bar) : bar);
  console::WriteText(screen, kHostItem, 2, kHostItemColumn, choice == kHost ? SelectedAttr(bar) : bar);
}

void DrawBar() {
  uint16_t screen = videoSegment.Get();
  TextAttr bar = barAttr.Get();
  for (int16_t row = 1; row <= 3; ++row) {
    const FrameRow& frame = kFrame[row - 1];
    for (int16_t column = 1; column <= 80; ++column) {
      char c = column == 1 ? frame.left : column == 80 ? frame.right : frame.inside;
      console::WriteText(screen, std::string_view(&c, 1), row, column, bar);
    }
  }
  console::WriteText(screen, kBarText, 2, 2, bar);
}

struct Outcome {
  Choice choice = kHost;
  KeyCode key = key::kNone;
  int32_t now = 0;
};

// The bar over the saved top rows until ENTER, ESC or the time runs out.
Outcome ChooseOnTheBar(int32_t start) {
  int32_t deadline = start + kSecondsToChoose;
  pc::CopyFar({videoSegment.Get(), 0}, {saveBlock.Get(), 0}, kSavedBytes);
  DrawBar();
  Outcome outcome{kChatProgram};
  DrawItems(outcome.choice);
  while (true) {
    outcome.key = console::ReadKeyThroughBios();
    outcome.now = static_cast<int32_t>(console::ClockSeconds());
    if (outcome.now < start) {  // past midnight since the bar came up
      start = 0;
      deadline -= kSecondsPerDay;
    }
    if (outcome.now >= deadline) outcome.key = key::kEsc;
    if (outcome.key == key::kNone) {
      pc::idle();
      continue;
    }
    if (outcome.key == key::kEnter) break;
    if (outcome.key == key::kEsc) {
      outcome.choice = kHost;
      break;
    }
    outcome.choice = outcome.choice == kChatProgram ? kHost : kChatProgram;
    DrawItems(outcome.choice);
  }
  pc::CopyFar({saveBlock.Get(), 0}, {videoSegment.Get(), 0}, kSavedBytes);
  return outcome;
}

// A program that takes F10 for itself says so with INPCB=Y: it gets its key back and
// no bar is shown. A function of its own, so that the value read does not stay on the
// stack under the bar.
[[gnu::noinline]] bool HostTakesItsOwnKey() { return ReadEnvironmentVariable("INPCB") == "Y"; }

}  // namespace

void RunChooser() {
  auto start = static_cast<int32_t>(console::ClockSeconds());
  // What waits in the keyboard buffer was typed for the host before the bar came: the
  // bar reads only what is typed while it shows, and the host gets these back first.
  KeyWords keys = TakeWaitingKeys();
  SetEnvLookupMode(kInterruptedProgramsEnvironment);
  Outcome outcome = HostTakesItsOwnKey() ? Outcome{} : ChooseOnTheBar(start);
  ChatRequest request;
  if (outcome.choice == kChatProgram) {
    request = {kChatRequested, console::DayNumber(console::Today()), static_cast<uint32_t>(outcome.now)};
  }
  WriteChatRequest(request);
  if (outcome.key != key::kEsc) {
    if (outcome.choice == kChatProgram) {
      CommandWord word = GetCommandWord();
      for (char c : word.view()) keys.Append(static_cast<uint8_t>(c));
      keys.Append('\r');
    } else {
      keys.Append(kF10Key);
    }
  }
  // Keys typed at the bar after the choice were meant for it and go.
  TypeKeys(keys);
}

void WriteChatRequest(const ChatRequest& request) {
  pc::PokeWord({0x40, 0xF8}, request.chatFlag);
  pc::PokeWord({0x40, 0xF2}, request.chatDay);
  pc::PokeWord({0x40, 0xF4}, static_cast<uint16_t>(request.chatTime));
  pc::PokeWord({0x40, 0xF6}, static_cast<uint16_t>(request.chatTime >> 16));
}

}  // namespace chooser
