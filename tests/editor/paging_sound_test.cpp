#include "editor/paging_sound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <vector>

#include "console/screen.h"
#include "pc/dos.h"
#include "pc/sim/bios/data_area.h"
#include "pc/sim/dos/dos.h"
#include "pc/sim/machine/machine.h"
#include "tests/support/text_page.h"

using namespace test;

namespace {

// A tone or, with no divisor, a silence, as long as the BIOS clock counts it.
struct Note {
  uint16_t divisor;
  uint64_t ticks;
  friend bool operator==(const Note&, const Note&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Note& note) {
    if (note.divisor == 0) return out << "silence " << note.ticks;
    return out << 1190000 / note.divisor << " Hz " << note.ticks;
  }
};

Note Tone(int hz, uint64_t ticks) { return {static_cast<uint16_t>(1190000 / hz), ticks}; }
Note Silence(uint64_t ticks) { return {0, ticks}; }

std::vector<Note> Alternating(int firstHz, int secondHz, int pairs) {
  std::vector<Note> notes;
  for (int i = 0; i < pairs; ++i) {
    notes.push_back(Tone(firstHz, 1));
    notes.push_back(Tone(secondHz, 1));
  }
  return notes;
}

std::vector<Note> Then(std::vector<Note> notes, std::initializer_list<std::vector<Note>> more) {
  for (const auto& next : more) notes.insert(notes.end(), next.begin(), next.end());
  return notes;
}

// What the speaker played: its tones and the silences between them.
std::vector<Note> Heard(const sim::Speaker& speaker) {
  std::vector<Note> notes;
  uint64_t lastEnd = 0;
  for (const sim::Tone& tone : speaker.tones()) {
    if (!notes.empty() && tone.StartTick() > lastEnd) notes.push_back(Silence(tone.StartTick() - lastEnd));
    notes.push_back({tone.divisor, tone.LengthTicks()});
    lastEnd = tone.StartTick() + tone.LengthTicks();
  }
  return notes;
}

class PagingSound : public ::testing::Test {
 protected:
  // Plays the sound as the editor does, from a running program, over a page.
  void Play(int16_t pageSound) {
    editor.config.pageSound = pageSound;
    machine.Run([&] {
      dos::ShrinkToImage();  // as the editor does at its start
      console::Begin();
      DrawSomePage();
      pageBefore = machine.TextPage();
      editor::PlayPagingSound(editor);
    });
  }

  sim::Machine machine;
  editor::Editor editor;
  Page pageBefore{};
};

struct TuneCase {
  int16_t pageSound;
  std::vector<Note> expected;
  friend void PrintTo(const TuneCase& tune, std::ostream* out) { *out << "pageSound " << tune.pageSound; }
};

class PagingSoundTune : public PagingSound, public ::testing::WithParamInterface<TuneCase> {};

TEST_P(PagingSoundTune, PlaysItsTonesAndLeavesTheScreenAlone) {
  Play(GetParam().pageSound);
  EXPECT_EQ(Heard(machine.speaker()), GetParam().expected);
  EXPECT_EQ(machine.TextPage(), pageBefore);
}

const std::vector<Note> kTwoHighBeeps = {Tone(1156, 4), Tone(1156, 4)};

INSTANTIATE_TEST_SUITE_P(
    EverySpeakerTune, PagingSoundTune,
    ::testing::Values(TuneCase{1, kTwoHighBeeps}, TuneCase{0, kTwoHighBeeps}, TuneCase{13, kTwoHighBeeps},
                      TuneCase{-3, kTwoHighBeeps}, TuneCase{2, {Tone(578, 4), Tone(578, 4)}},
                      TuneCase{3, Then(Alternating(659, 523, 3), {{Silence(2)}, Alternating(659, 523, 3)})},
                      TuneCase{4, Alternating(359, 223, 8)}, TuneCase{5, Alternating(659, 523, 8)},
                      TuneCase{6, Alternating(859, 723, 8)}),
    [](const auto& param) {
      int16_t sound = param.param.pageSound;
      return sound < 0 ? "Minus" + std::to_string(-sound) : "Sound" + std::to_string(sound);
    });

// The page as each flash of the message shows it, with the time it began.
class FrameRecorder : public sim::Idler {
 public:
  struct Frame {
    Page page;
    uint64_t tick;
    bool cursorHidden;
  };

  void WaitForKey(sim::Machine&) override { throw sim::NoMoreInput(); }
  void WaitForTime(sim::Machine& machine, uint64_t until) override {
    Page page = machine.TextPage();
    if (frames.empty() || frames.back().page != page) {
      uint16_t shape = machine.memory().Word(sim::bda::At(sim::bda::kCursorShape));
      frames.push_back({page, machine.Ticks(), (shape & 0x2000) != 0});
    }
    Idler::WaitForTime(machine, until);
  }

  std::vector<Frame> frames;
};

Page MessageFrame(uint8_t attr) {
  Page page;
  for (size_t i = 0; i < page.size(); i += 2) {
    page[i] = ' ';
    page[i + 1] = 0x07;
  }
  const std::string message = "  Press SPACE to answer caller's page   ";
  for (int row = 8; row <= 18; ++row) {
    for (int column = 20; column <= 59; ++column) {
      page[CellOffset(row, column)] = row == 13 ? static_cast<uint8_t>(message[static_cast<size_t>(column - 20)]) : ' ';
      page[CellOffset(row, column) + 1] = attr;
    }
  }
  return page;
}

TEST_F(PagingSound, MessageFlashesSevenTimesOverACleanScreenThenThePageIsBack) {
  FrameRecorder recorder;
  machine.SetIdler(&recorder);
  Play(7);
  machine.SetIdler(nullptr);

  ASSERT_EQ(recorder.frames.size(), 7u);
  for (size_t i = 0; i < recorder.frames.size(); ++i) {
    const auto& frame = recorder.frames[i];
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    // Black on light grey first and last, light grey on black between.
    EXPECT_EQ(frame.page, MessageFrame(i % 2 == 0 ? 0x70 : 0x07));
    EXPECT_TRUE(frame.cursorHidden);
    uint64_t next = i + 1 < recorder.frames.size() ? recorder.frames[i + 1].tick : machine.Ticks();
    EXPECT_EQ(next - frame.tick, 18u);
  }
  EXPECT_EQ(machine.TextPage(), pageBefore);
  EXPECT_EQ(console::CurrentColour(), 0x1F);
  EXPECT_TRUE(machine.speaker().tones().empty());
}

// A current directory of the test's own, where the sound batch file is looked for.
class SoundBatch : public PagingSound {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pvsetup-sound-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory = pattern;
    previous = std::filesystem::current_path();
    std::filesystem::current_path(directory);
    std::ofstream("SOUND.BAT") << "ECHO Ring\r\n";
  }
  void TearDown() override {
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(directory);
  }

  std::filesystem::path directory, previous;
};

TEST_F(SoundBatch, RunsThroughTheCommandInterpreterAndPutsThePageBack) {
  Play(8);
  EXPECT_EQ(machine.dos().commandsRun(), (std::vector<std::string>{"SOUND.BAT", "ECHO Ring"}));
  EXPECT_NE(machine.dos().standardOutput().find("Ring"), std::string::npos);
  EXPECT_EQ(machine.TextPage(), pageBefore);
  EXPECT_EQ(console::CurrentColour(), 0x1F);
}

TEST_F(SoundBatch, WithoutComspecNothingRuns) {
  std::erase_if(machine.dos().environment(), [](const std::string& v) { return v.starts_with("COMSPEC="); });
  Play(8);
  EXPECT_TRUE(machine.dos().commandsRun().empty());
  EXPECT_EQ(machine.TextPage(), pageBefore);
}

class PrinterBell : public PagingSound, public ::testing::WithParamInterface<int16_t> {};

TEST_P(PrinterBell, AReadyPrinterGetsTwoBellsAfterTheReadinessTest) {
  int16_t sound = GetParam();
  Play(sound);
  for (size_t port = 0; port < 3; ++port) {
    std::vector<uint8_t> expected;
    if (port == static_cast<size_t>(sound - 9)) expected = {' ', '\b', 7, 7};
    EXPECT_EQ(machine.printers()[port].received, expected) << "LPT" << port + 1;
  }
  EXPECT_TRUE(machine.speaker().tones().empty());
  EXPECT_EQ(machine.TextPage(), pageBefore);
}

INSTANTIATE_TEST_SUITE_P(Lpt1To3, PrinterBell, ::testing::Values(9, 10, 11));

TEST_F(PagingSound, APrinterThatIsNotReadyGetsNothing) {
  for (uint8_t status : {uint8_t{0x80} /* off line */, uint8_t{0x10} /* busy */, uint8_t{0xB0} /* out of paper */}) {
    SCOPED_TRACE(status);
    machine.printers()[1].status = status;
    Play(10);
    EXPECT_TRUE(machine.printers()[1].received.empty());
    EXPECT_TRUE(machine.speaker().tones().empty());
    EXPECT_EQ(machine.TextPage(), pageBefore);
  }
}

TEST_F(PagingSound, TwelveRingsThePcBellTwice) {
  Play(12);
  ASSERT_EQ(machine.speaker().tones().size(), 2u);
  for (const sim::Tone& tone : machine.speaker().tones()) EXPECT_EQ(tone.FrequencyHz(), 896u);  // the BIOS beep
  EXPECT_EQ(machine.TextPage(), pageBefore);
}

}  // namespace
