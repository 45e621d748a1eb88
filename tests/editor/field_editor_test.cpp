#include "editor/field_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/screen.h"
#include "pc/sim/machine/machine.h"
#include "pc/sim/script.h"
#include "tests/support/text_page.h"

namespace {

using editor::Editor;
using editor::EditField;
using editor::FieldText;
using sim::Key;
using sim::Script;

constexpr int16_t kRow = 10, kColumn = 30;
constexpr uint16_t kBellDivisor = 1331;

struct Outcome {
  std::string text;
  int16_t length = -1;
  KeyCode endKey = 999;
  int offsetBeforeLastKey = -1;  // where the cursor stood when the last key was pressed
  int bells = 0;
  std::string shown;  // the field on the screen afterwards
};

struct FieldSetup {
  std::string_view initial;
  int16_t digitsOnly = 0;
  int16_t upperCase = 0;
  int16_t pageMode = 0;
  int16_t currentPage = 1;
};

// Runs EditField as the editor would, with the keys of `keys` and then `last`.
Outcome RunField(const FieldSetup& setup, const std::function<void(Script&)>& keys, Key last = Key::kEnter) {
  sim::Machine machine;
  console::Begin();
  Editor editor;
  editor.pageMode = setup.pageMode;
  editor.currentPage = setup.currentPage;
  Outcome outcome;
  Script script(machine);
  keys(script);
  script.Then([&] { outcome.offsetBeforeLastKey = test::Cursor(machine).column - kColumn; }).Tap(last);
  machine.Run([&] {
    FieldText text(setup.initial);
    EditField(editor, text, outcome.length, outcome.endKey, setup.digitsOnly, setup.upperCase, 0x1F, 0x4E, kRow, kColumn);
    outcome.text = std::string(text.view());
  });
  for (const sim::Tone& tone : machine.speaker().tones()) outcome.bells += tone.divisor == kBellDivisor;
  outcome.shown = test::TextAt(machine, kRow, kColumn, static_cast<int>(setup.initial.size()));
  return outcome;
}

// Edits a plain text field with the given state on the machine, as its script says;
// the text and the key it ended with.
std::pair<std::string, KeyCode> EditText(sim::Machine& machine, Editor& editor, const std::string& initial) {
  FieldText text(initial);
  int16_t length = 0;
  KeyCode endKey = 999;
  machine.Run([&] { EditField(editor, text, length, endKey, 0, 0, 0x1F, 0x4E, kRow, kColumn); });
  return {std::string(text.view()), endKey};
}

void Taps(Script& script, std::initializer_list<Key> keys) {
  for (Key key : keys) script.Tap(key);
}

TEST(EditField, WidthOneYesNoAnswerTurnsToCapitalAndStays) {
  Outcome got = RunField({.initial = "Y", .upperCase = 1}, [](Script& s) { s.Type("n"); });
  EXPECT_EQ(got.text, "N");
  EXPECT_EQ(got.length, 1);
  EXPECT_EQ(got.endKey, 13);
  EXPECT_EQ(got.offsetBeforeLastKey, 0);
}

TEST(EditField, CursorMovesWithinTheField) {
  struct Case {
    const char* name;
    std::string initial;
    std::function<void(Script&)> keys;
    int offset;
  };
  const Case cases[] = {
      {"Left at the first place", "abc", [](Script& s) { s.Tap(Key::kLeft); }, 0},
      {"Right stops at the last place", "abc", [](Script& s) { Taps(s, {Key::kRight, Key::kRight, Key::kRight}); }, 2},
      {"End after the text", "ab        ", [](Script& s) { s.Tap(Key::kEnd); }, 2},
      {"End on a full field", "abcdefghij", [](Script& s) { s.Tap(Key::kEnd); }, 9},
      {"Home", "abc", [](Script& s) { Taps(s, {Key::kRight, Key::kRight, Key::kHome}); }, 0},
      {"typing moves on, not past the end", "ab", [](Script& s) { s.Type("xyz"); }, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(RunField({.initial = c.initial}, c.keys).offsetBeforeLastKey, c.offset) << c.name;
}

TEST(EditField, EditingKeys) {
  struct Case {
    const char* name;
    FieldSetup setup;
    std::function<void(Script&)> keys;
    std::string text;
    int offset;
  };
  const Case cases[] = {
      {"overtype replaces", {.initial = "abc"}, [](Script& s) { s.Type("x"); }, "xbc", 1},
      {"insert shifts right and loses the last",
       {.initial = "abc", .pageMode = 1},
       [](Script& s) { s.Tap(Key::kIns).Type("x"); },
       "xab",
       1},
      {"Backspace removes before the cursor",
       {.initial = "abcd"},
       [](Script& s) { Taps(s, {Key::kRight, Key::kRight, Key::kBackspace}); },
       "acd",
       1},
      {"Backspace at the start does nothing", {.initial = "abcd"}, [](Script& s) { s.Tap(Key::kBackspace); }, "abcd", 0},
      {"Del removes under the cursor", {.initial = "abcd"}, [](Script& s) { Taps(s, {Key::kRight, Key::kDel}); }, "acd", 1},
      {"an all-blank field comes back empty", {.initial = "     "}, [](Script&) {}, "", 0},
      {"blanks at both ends are trimmed", {.initial = " ab  "}, [](Script&) {}, "ab", 0},
      {"a letter stays as typed without upper case", {.initial = "Y"}, [](Script& s) { s.Type("n"); }, "n", 0},
      {"Ins does nothing off the pages", {.initial = "abc"}, [](Script& s) { s.Tap(Key::kIns).Type("x"); }, "xbc", 1},
  };
  for (const Case& c : cases) {
    Outcome got = RunField(c.setup, c.keys);
    EXPECT_EQ(got.text, c.text) << c.name;
    EXPECT_EQ(got.length, static_cast<int16_t>(c.text.size())) << c.name;
    EXPECT_EQ(got.offsetBeforeLastKey, c.offset) << c.name;
  }
}

TEST(EditField, RefusedCharactersRingTheBellAndChangeNothing) {
  Outcome digits = RunField({.initial = "12", .digitsOnly = 1}, [](Script& s) { s.Type(" a").Tap(Key::kF3); });
  EXPECT_EQ(digits.text, "12");
  EXPECT_EQ(digits.bells, 3);
  EXPECT_EQ(digits.offsetBeforeLastKey, 0);

  Outcome extended = RunField({.initial = "ab", .pageMode = 1}, [](Script& s) { s.Tap(Key::kF3).Tap(Key::kLeft, {Key::kCtrl}); });
  EXPECT_EQ(extended.text, "ab");
  EXPECT_EQ(extended.bells, 2);
}

TEST(EditField, EndingKeys) {
  struct Case {
    Key key;
    int16_t pageMode;
    KeyCode endKey;  // 999: the key does not end the input
  };
  const Case cases[] = {
      {Key::kEnter, 0, 13}, {Key::kEsc, 0, 27},   {Key::kUp, 0, -72},  {Key::kDown, 0, -80},
      {Key::kPgUp, 0, -73}, {Key::kPgDn, 0, -81}, {Key::kTab, 1, 9},   {Key::kF1, 1, -59},
      {Key::kF2, 1, -60},   {Key::kTab, 0, 999},  {Key::kF1, 0, 999},  {Key::kF2, 0, 999},
  };
  for (const Case& c : cases) {
    if (c.endKey == 999) {
      // Ignored without a sound: the input goes on until an Enter ends it.
      Outcome got = RunField({.initial = "ab", .pageMode = c.pageMode}, [&](Script& s) { s.Tap(c.key); });
      EXPECT_EQ(got.endKey, 13) << static_cast<int>(c.key);
      EXPECT_EQ(got.bells, 0) << static_cast<int>(c.key);
    } else {
      EXPECT_EQ(RunField({.initial = "ab", .pageMode = c.pageMode}, [](Script&) {}, c.key).endKey, c.endKey)
          << static_cast<int>(c.key);
    }
  }
}

TEST(EditField, RedrawnInTheNormalColourAtTheEnd) {
  sim::Machine machine;
  console::Begin();
  Editor editor;
  Script script(machine);
  script.Then([&] { EXPECT_EQ(test::AttrAt(machine, kRow, kColumn), 0x4E); }).Type("ab").Tap(Key::kEnter);
  EditText(machine, editor, "xyz ");
  EXPECT_EQ(test::TextAt(machine, kRow, kColumn, 4), "abz ");
  EXPECT_EQ(test::AttrAt(machine, kRow, kColumn + 3), 0x1F);
}

TEST(EditField, PagingHoursTimeCheck) {
  struct Case {
    std::string typed;  // over "00:00" from the first place, in overtype mode
    bool accepted;
    std::string stored;
  };
  const Case cases[] = {
      {"12:30", true, "12:30"},  {"24:00", true, "24:00"}, {"24:01", false, "00:00"},
      {"25:00", false, "00:00"}, {"12:75", true, "12:75"}, {"9:00", false, "00:00"},
      {"08300", false, "00:00"}, {"08:30", true, "08:30"},
  };
  for (const Case& c : cases) {
    Outcome got = RunField({.initial = "00:00", .pageMode = 1, .currentPage = 2}, [&](Script& s) {
      s.Type(c.typed).Tap(Key::kEnter);  // a refused time keeps the user in the field...
    });                                   // ...and the second Enter leaves with "00:00"
    EXPECT_EQ(got.text, c.stored) << c.typed;
    EXPECT_EQ(got.bells, c.accepted ? 0 : 1) << c.typed;
    EXPECT_EQ(got.endKey, 13) << c.typed;
  }
}

// A field of a page being edited: the page's keys act and its status line is kept.
class PageField : public ::testing::Test {
 protected:
  sim::Machine machine;
  Editor editor;
  Script script{machine};

  void SetUp() override {
    console::Begin();
    editor.pageMode = 1;
  }
};

TEST_F(PageField, RefusedTimeShowsZeroAndKeepsTheCursor) {
  editor.currentPage = 2;
  script.Type("12").Tap(Key::kDel).Tap(Key::kDel).Tap(Key::kDel).Tap(Key::kDown).Then([&] {
    EXPECT_EQ(test::TextAt(machine, kRow, kColumn, 5), "00:00");
    EXPECT_EQ(test::Cursor(machine).column, kColumn + 2);
  });
  script.Tap(Key::kDown);
  EXPECT_EQ(EditText(machine, editor, "00:00"), std::make_pair(std::string("00:00"), KeyCode{-80}));
}

TEST(EditField, BlankTimeFieldIsRefused) {
  Outcome got = RunField({.initial = "     ", .pageMode = 1, .currentPage = 2}, [](Script& s) { s.Tap(Key::kEnter); });
  EXPECT_EQ(got.text, "00:00");
  EXPECT_EQ(got.bells, 1);
}

TEST_F(PageField, StatusLineFollowsTheLocksAndTheClockWithoutAKey) {
  script.Then([&] {
    EXPECT_EQ(test::TextAt(machine, 25, 33, 3), "OFF");
    EXPECT_EQ(test::TextAt(machine, 25, 21, 3), "OFF");
    EXPECT_EQ(test::TextAt(machine, 25, 55, 8), "10:00:00");
    EXPECT_EQ(test::TextAt(machine, 25, 67, 10), "06-15-1994");
  });
  script.Tap(Key::kCapsLock).Then([&] { EXPECT_EQ(test::TextAt(machine, 25, 33, 3), "ON "); });
  script.Tap(Key::kNumLock).Then([&] { EXPECT_EQ(test::TextAt(machine, 25, 21, 3), "ON "); });
  script.Wait(19).Then([&] { EXPECT_EQ(test::TextAt(machine, 25, 55, 8), "10:00:01"); });
  script.Tap(Key::kIns).Then([&] { EXPECT_EQ(test::TextAt(machine, 25, 10, 3), "ON "); }).Tap(Key::kEsc);
  EditText(machine, editor, "abc");
  EXPECT_TRUE(script.Finished());
}

TEST_F(PageField, InsertModeShowsATallerCursor) {
  editor.cursorStartLine = 11;
  editor.cursorStopLine = 12;
  script.Then([&] { EXPECT_EQ(machine.memory().Word({0x40, 0x60}), 0x0B0C); });
  script.Tap(Key::kIns).Then([&] { EXPECT_EQ(machine.memory().Word({0x40, 0x60}), 0x070C); }).Tap(Key::kEnter);
  EditText(machine, editor, "abc");
}

}  // namespace
