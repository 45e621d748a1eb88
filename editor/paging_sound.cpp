#include "editor/paging_sound.h"

#include <array>
#include <string_view>

#include "console/command.h"
#include "console/cursor.h"
#include "console/printer.h"
#include "console/screen.h"
#include "console/sound.h"
#include "editor/sample_screen.h"

namespace editor {
namespace {

// Pairs of tones of one length, with a silence after one of the pairs where the tune
// has one.
struct Tune {
  int16_t firstHz, secondHz;
  int16_t ticksEach;
  int16_t pairs;
  int16_t pauseAfterPair;  // 0: no pause
};

constexpr int16_t kPauseTicks = 2;

// Sounds 1 to 6 in order; sound 1 also stands for every number that has no alert of
// its own.
constexpr std::array<Tune, 6> kTunes = {{
    {1156, 1156, 4, 1, 0},
    {578, 578, 4, 1, 0},
    {659, 523, 1, 6, 3},
    {359, 223, 1, 8, 0},
    {659, 523, 1, 8, 0},
    {859, 723, 1, 8, 0},
}};

constexpr int16_t kFlashMessage = 7, kSoundBatch = 8, kFirstPrinter = 9, kLastPrinter = 11, kPcBell = 12;

constexpr std::string_view kMessage = "  Press SPACE to answer caller's page   ";
constexpr std::string_view kMessageBlanks = "                                        ";
static_assert(kMessage.size() == 40 && kMessageBlanks.size() == 40);
constexpr int16_t kMessageTop = 8, kMessageRow = 13, kMessageBottom = 18, kMessageColumn = 20;
constexpr int16_t kFrames = 7, kFrameTicks = 18;
constexpr TextAttr kGreyOnBlack = 0x07, kBlackOnGrey = 0x70;

void Play(const Tune& tune) {
  for (int16_t pair = 1; pair <= tune.pairs; ++pair) {
    console::Tone(tune.firstHz, tune.ticksEach);
    console::Tone(tune.secondHz, tune.ticksEach);
    if (pair == tune.pauseAfterPair) console::WaitTicks(kPauseTicks);
  }
}

const Tune& TuneOf(int16_t sound) {
  bool hasTune = sound >= 1 && sound <= static_cast<int16_t>(kTunes.size());
  return kTunes[hasTune ? static_cast<size_t>(sound - 1) : 0];
}

// The message box flashes seven times, starting and ending in black on light grey.
void FlashMessage(const Editor& editor) {
  SampleScreen sample(editor);
  TextAttr attr = kGreyOnBlack;
  for (int16_t frame = 1; frame <= kFrames; ++frame) {
    attr = attr == kGreyOnBlack ? kBlackOnGrey : kGreyOnBlack;
    for (int16_t row = kMessageTop; row <= kMessageBottom; ++row)
      console::WriteText(row == kMessageRow ? kMessage : kMessageBlanks, row, kMessageColumn, attr);
    console::HideCursor();
    console::WaitTicks(kFrameTicks);
  }
}

// The sysop's own alert. Whatever the interpreter prints lands on the cleared screen
// and is covered when the page comes back; a missing COMSPEC or batch file gives no
// sound and no message.
void RunSoundBatch(const Editor& editor) {
  SampleScreen sample(editor);
  console::RunCommand("SOUND.BAT");
}

void RingPrinter(int16_t port) {
  if (console::PrinterReady(port)) console::PrinterSend(port, "\a\a");
}

}  // namespace

void PlayPagingSound(const Editor& editor) {
  int16_t sound = editor.config.pageSound;
  if (sound == kFlashMessage) {
    FlashMessage(editor);
  } else if (sound == kSoundBatch) {
    RunSoundBatch(editor);
  } else if (sound >= kFirstPrinter && sound <= kLastPrinter) {
    RingPrinter(static_cast<int16_t>(sound - kFirstPrinter + 1));
  } else if (sound == kPcBell) {
    console::Bell();
    console::Bell();
  } else {
    Play(TuneOf(sound));
  }
}

}  // namespace editor
