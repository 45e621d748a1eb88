// The two configuration pages, edited as a sysop edits them.
#include "editor/pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "console/screen.h"
#include "editor/help_file.h"
#include "pc/sim/machine/machine.h"
#include "pc/sim/script.h"
#include "tests/support/temp_directory.h"
#include "tests/support/text_page.h"

namespace {

using sim::Key;
using test::AttrAt;
using test::Cursor;
using test::CursorPlace;
using test::TextAt;

constexpr uint16_t kBellDivisor = 1331;  // the BIOS's bell

class Pages : public ::testing::Test {
 protected:
  test::TempDirectory directory;
  sim::Machine machine;
  sim::Script script{machine};
  editor::Editor editor;

  void SetUp() override {
    console::Begin();
    console::SetColour(15, 1);
  }

  // Edits the pages from `startPage` until they are left; the script has the keys.
  void Edit(int16_t startPage = 1) {
    machine.Run([&] {
      editor::OpenHelpFile(editor);
      editor::EditPages(editor, startPage);
    });
  }

  std::string Text(int row, int column, int length) const { return TextAt(machine, row, column, length); }
  void Down(int times) {
    for (int i = 0; i < times; ++i) script.Tap(Key::kDown);
  }
  void ExpectCursor(int row, int column) {
    script.Then([=, this] { EXPECT_EQ(Cursor(machine), (CursorPlace{row, column})); });
  }
};

TEST_F(Pages, ChatParametersAsDrawn) {
  editor.config.noF4Toggle = 1;
  script.Then([&] {
    EXPECT_EQ(Text(1, 1, 3), "\xD6\xC4\xC4");
    EXPECT_EQ(Text(1, 20, 41), "[ Palaver 2.1 Configuration File Editor ]");
    EXPECT_EQ(Text(1, 80, 1), "\xB7");
    EXPECT_EQ(Text(12, 1, 1), "\xBA");
    EXPECT_EQ(Text(25, 1, 13), "\xD3\xC4\xC4 Ins: OFF ");
    EXPECT_EQ(Text(25, 78, 3), "\xC4\xC4\xBD");
    EXPECT_EQ(Text(4, 3, 36), "Default chat screen type         : 1");
    EXPECT_EQ(Text(6, 3, 39), "Speed to wrap instead of scroll  : 2400");
    EXPECT_EQ(Text(7, 3, 40), "Name to display for Sysop        : Sysop");
    EXPECT_EQ(Text(13, 3, 36), "Disable window screen clearing   : N");
    EXPECT_EQ(Text(14, 3, 36), "Disable `Leave a Comment' prompt : N");
    EXPECT_EQ(Text(16, 3, 36), "Disable use of PCBoard F4 toggle : Y");
    EXPECT_EQ(Text(19, 3, 30), "Reason prompt (or NONE) : %WHY");
    EXPECT_EQ(Text(21, 3, 30), "Hours text        : %HOURS.TXT");
    EXPECT_EQ(Text(23, 19, 43), "(F1=Help, ESC when finished, PgDn for more)");
    EXPECT_EQ(AttrAt(machine, 23, 19), 0x4E);
    EXPECT_EQ(AttrAt(machine, 4, 38), 0x4E);  // the field being edited
    EXPECT_EQ(Cursor(machine), (CursorPlace{4, 38}));
    EXPECT_EQ(Text(25, 55, 8), "10:00:00");
    EXPECT_EQ(Text(25, 67, 10), "06-15-1994");
  });
  script.Tap(Key::kEsc);
  Edit();
  EXPECT_EQ(editor.pageMode, 0);
}

TEST_F(Pages, NumberFieldsTakeOnlyTheirRange) {
  struct Case {
    int field;
    std::string typed;  // over the shown value from its first place, then Enter
    int16_t ChatConfig::*value;
    int16_t expected;
  };
  const Case cases[] = {
      {1, "4", &ChatConfig::screenType, 4},     {1, "0", &ChatConfig::screenType, 1},
      {1, "5", &ChatConfig::screenType, 1},     {2, "12", &ChatConfig::pageSound, 12},
      {2, "13", &ChatConfig::pageSound, 1},     {3, "9600", &ChatConfig::wrapSpeed, 9600},
      {3, "4800", &ChatConfig::wrapSpeed, 2400}, {5, "7", &ChatConfig::textColor, 7},
      {6, "8", &ChatConfig::lineColor, 6},      {8, "0", &ChatConfig::arrowColor, 4},
      {12, "14", &ChatConfig::pageSeconds, 30}, {12, "15", &ChatConfig::pageSeconds, 15},
      {12, "90", &ChatConfig::pageSeconds, 90}, {12, "91", &ChatConfig::pageSeconds, 30},
  };
  for (const Case& c : cases) {
    editor.config = ChatConfig{};
    sim::Script keys(machine);
    for (int i = 1; i < c.field; ++i) keys.Tap(Key::kDown);
    keys.Type(c.typed).Tap(Key::kEnter).Tap(Key::kEsc);
    Edit();
    EXPECT_EQ(editor.config.*c.value, c.expected) << c.field << " " << c.typed;
  }
}

TEST_F(Pages, ARefusedNumberStaysOnShowUntilTheFieldIsVisitedAgain) {
  Down(2);
  script.Type("4800").Tap(Key::kDown).Then([&] { EXPECT_EQ(Text(6, 38, 4), "4800"); });
  script.Tap(Key::kUp).Then([&] { EXPECT_EQ(Text(6, 38, 4), "2400"); });
  script.Tap(Key::kDel).Tap(Key::kDel).Tap(Key::kDel).Tap(Key::kDel).Tap(Key::kEnter).Tap(Key::kEsc);  // emptied: 0
  Edit();
  EXPECT_EQ(editor.config.wrapSpeed, 2400);
}

// A file can make a number field wider than its values need; a number typed there that
// 16 bits cannot hold would come back wrapped (65836 as 300) and is refused with the bell.
TEST_F(Pages, ANumberBeyondSixteenBitsIsRefusedWithTheBell) {
  struct Case {
    std::string typed;
    int16_t stored;
    int bells;
  };
  // Four digits over "10000" and Del leave the four digits and a blank.
  const Case cases[] = {{"65836", 10000, 1}, {"32768", 10000, 1}, {"9600", 9600, 0}, {"4800", 10000, 0}};
  for (const Case& c : cases) {
    editor.config = ChatConfig{};
    editor.config.wrapSpeed = 10000;
    size_t tonesBefore = machine.speaker().tones().size();
    sim::Script keys(machine);
    keys.Tap(Key::kDown).Tap(Key::kDown).Then([&] { EXPECT_EQ(Text(6, 38, 6), "10000 "); });
    keys.Type(c.typed);
    if (c.typed.size() == 4) keys.Tap(Key::kDel);
    keys.Tap(Key::kEnter).Tap(Key::kEsc);
    Edit();
    EXPECT_EQ(editor.config.wrapSpeed, c.stored) << c.typed;
    const auto& tones = machine.speaker().tones();
    EXPECT_EQ(std::count_if(tones.begin() + static_cast<std::ptrdiff_t>(tonesBefore), tones.end(),
                            [](const sim::Tone& tone) { return tone.divisor == kBellDivisor; }),
              c.bells)
        << c.typed;
  }
}

TEST_F(Pages, SoundFieldEditsTheDigitAndABlank) {
  Down(1);
  script.Then([&] { EXPECT_EQ(Text(5, 38, 2), "1 "); }).Type("7").Tap(Key::kEnter).Tap(Key::kEsc);
  Edit();
  EXPECT_EQ(editor.config.pageSound, 7);
}

TEST_F(Pages, TextFields) {
  Down(3);
  for (int i = 0; i < 5; ++i) script.Tap(Key::kDel);  // the name blanked
  script.Tap(Key::kEnter);
  Down(10);
  for (int i = 0; i < 50; ++i) script.Tap(Key::kDel);  // the reason prompt blanked
  script.Tap(Key::kEnter).Type("Out to lunch").Tap(Key::kEnter);
  script.Tap(Key::kPgDn).Tap(Key::kPgUp).Then([&] {
    EXPECT_EQ(Text(7, 38, 6), "Sysop ");
    EXPECT_EQ(Text(19, 29, 5), "NONE ");
    EXPECT_EQ(Text(20, 23, 20), "Out to lunchne is av");  // typed over the start of the old text
  });
  script.Tap(Key::kEsc);
  Edit();
  EXPECT_EQ(editor.config.sysopName, "Sysop");
  EXPECT_EQ(editor.config.reasonPrompt, "NONE");
  EXPECT_EQ(editor.config.unavailableText, "Out to lunchne is available right now for a chat.");
}

TEST_F(Pages, YesNoFields) {
  editor.config.logAtStart = 5;  // from a file: neither 0 nor 1
  editor.config.noF4Toggle = 1;
  script.Then([&] { EXPECT_EQ(Text(17, 38, 1), "N"); });
  Down(9);
  script.Type("y").Then([&] { EXPECT_EQ(Text(13, 38, 1), "Y"); }).Tap(Key::kEnter);
  script.Type("x").Then([&] { EXPECT_EQ(Text(14, 38, 1), "X"); }).Tap(Key::kEnter);
  script.Then([&] { EXPECT_EQ(Text(14, 38, 1), "X"); }).Tap(Key::kUp).Then([&] { EXPECT_EQ(Text(14, 38, 1), "N"); });
  script.Tap(Key::kDown).Tap(Key::kDown).Then([&] { EXPECT_EQ(Text(16, 38, 1), "Y"); }).Type("n").Tap(Key::kEsc);
  Edit();
  EXPECT_EQ(editor.config.noWindowClear, 1);
  EXPECT_EQ(editor.config.noCommentPrompt, 0);
  EXPECT_EQ(editor.config.noF4Toggle, 0);
  EXPECT_EQ(editor.config.logAtStart, 5);
}

TEST_F(Pages, AControlCharacterFromTheFileIsNoArrowAndIsKeptAsItWas) {
  editor.config.arrowChar = ConfigText("\x01");
  Down(8);
  script.Tap(Key::kEnter).Tap(Key::kEsc);
  Edit();
  EXPECT_EQ(editor.config.arrowChar, "\x01");
}

TEST_F(Pages, ArrowCharacter) {
  Down(8);
  script.Type(" ").Tap(Key::kEnter).Tap(Key::kUp).Then([&] { EXPECT_EQ(Text(12, 38, 1), ">"); });
  script.Type("#").Tap(Key::kEsc);
  Edit();
  EXPECT_EQ(editor.config.arrowChar, "#");
}

TEST_F(Pages, DefaultMarks) {
  struct Case {
    int16_t defaultsFilled;
    std::vector<int> rows;
  };
  const Case cases[] = {{0, {}}, {1, {8, 9, 10, 11, 12, 13, 14, 15, 16, 17}}, {2, {11, 12, 13, 14, 15, 16, 17}},
                        {3, {12, 15, 16, 17}}, {4, {12}}, {9, {}}};
  for (const Case& c : cases) {
    editor.defaultsFilled = c.defaultsFilled;
    sim::Script keys(machine);
    keys.Then([&] {
      for (int row = 2; row <= 24; ++row) {
        bool marked = std::find(c.rows.begin(), c.rows.end(), row) != c.rows.end();
        EXPECT_EQ(Text(row, 2, 1), marked ? "*" : " ") << c.defaultsFilled << " row " << row;
        if (marked) {
          EXPECT_EQ(AttrAt(machine, row, 2), 158);
        }
      }
    });
    keys.Tap(Key::kEsc);
    Edit();
  }
}

TEST_F(Pages, EachFieldStartsInOvertypeAndTheStatusLineSaysSo) {
  script.Tap(Key::kIns).Then([&] { EXPECT_EQ(Text(25, 5, 8), "Ins: ON "); });
  script.Tap(Key::kDown).Then([&] { EXPECT_EQ(Text(25, 5, 8), "Ins: OFF"); });
  script.Type("3").Tap(Key::kEsc);
  Edit();
  EXPECT_EQ(editor.config.pageSound, 3) << "typed over the 1, not in front of it";
}

TEST_F(Pages, ChatParametersWrapAround) {
  script.Tap(Key::kUp);
  ExpectCursor(21, 23);
  script.Tap(Key::kDown);
  ExpectCursor(4, 38);
  script.Tap(Key::kPgUp).Tap(Key::kTab);
  ExpectCursor(4, 38);
  script.Tap(Key::kEsc);
  Edit();
}

TEST_F(Pages, PagingHoursAsDrawnAndItsMoves) {
  editor.config.pagingStop(PagingSlot(7, 3)) = ConfigText("23:59");
  script.Then([&] {
    EXPECT_EQ(Text(3, 24, 11), "Start Stop ");
    EXPECT_EQ(Text(3, 68, 11), "Start Stop ");
    EXPECT_EQ(AttrAt(machine, 3, 46), 0x71);
    EXPECT_EQ(Text(5, 3, 32), "Monday ---- Period 1 00:00 00:00");
    EXPECT_EQ(Text(5, 35, 22), "\xB3 Period 2 00:00 00:00");
    EXPECT_EQ(Text(17, 57, 22), "\xB3 Period 3 00:00 23:59");
    EXPECT_EQ(Text(9, 3, 10), "Wednesday ");
    EXPECT_EQ(Text(20, 19, 43), "(F1=Help, ESC when finished, PgUp for more)");
    EXPECT_EQ(Text(6, 2, 78), std::string(78, ' '));
  });
  ExpectCursor(5, 24);
  script.Tap(Key::kDown);
  ExpectCursor(5, 30);
  script.Tap(Key::kUp).Tap(Key::kUp);
  ExpectCursor(17, 74);
  script.Tap(Key::kDown);
  ExpectCursor(5, 24);
  script.Tap(Key::kTab);
  ExpectCursor(5, 46);
  script.Tap(Key::kTab);
  ExpectCursor(5, 68);
  script.Tap(Key::kTab);
  ExpectCursor(5, 24);
  for (int i = 1; i < 14; ++i) script.Tap(Key::kDown);
  ExpectCursor(17, 30);
  script.Tap(Key::kDown);
  ExpectCursor(5, 46);
  script.Tap(Key::kPgDn).Tap(Key::kF2);
  ExpectCursor(5, 46);
  script.Tap(Key::kEsc);
  Edit(2);
}

TEST_F(Pages, PageKeysSwitchPagesKeepingValues) {
  script.Type("3").Tap(Key::kPgDn).Then([&] { EXPECT_EQ(Text(5, 3, 6), "Monday"); });
  script.Type("12:00").Tap(Key::kPgUp).Then([&] {
    EXPECT_EQ(Text(4, 38, 1), "3");
    EXPECT_EQ(Cursor(machine), (CursorPlace{4, 38}));
  });
  script.Tap(Key::kPgDn).Then([&] { EXPECT_EQ(Text(5, 24, 5), "12:00"); }).Tap(Key::kEsc);
  Edit();
  EXPECT_EQ(editor.config.screenType, 3);
  EXPECT_EQ(editor.config.pagingStart(1), "12:00");
}

TEST_F(Pages, AnUnreadableStoredTimeIsRefusedOnceThenStoredAsZero) {
  editor.config.pagingStart(1) = ConfigText("8:00");
  script.Then([&] { EXPECT_EQ(Text(5, 24, 5), " 8:00"); });  // offered with a blank in front
  script.Tap(Key::kEnter).Then([&] {
    EXPECT_EQ(Text(5, 24, 5), "00:00");
    EXPECT_EQ(Cursor(machine), (CursorPlace{5, 24}));
  });
  script.Tap(Key::kEnter);
  ExpectCursor(5, 30);
  script.Tap(Key::kEsc);
  Edit(2);
  EXPECT_EQ(editor.config.pagingStart(1), "00:00");
}

TEST_F(Pages, EscOnAnUnreadableCellFirstResetsIt) {
  editor.config.pagingStop(1) = ConfigText("noon");
  script.Tap(Key::kDown).Tap(Key::kEsc).Then([&] { EXPECT_EQ(Text(5, 30, 5), "00:00"); }).Tap(Key::kEsc);
  Edit(2);
  EXPECT_EQ(editor.config.pagingStop(1), "00:00");
}

// A help file whose topic t shows "topic t".
std::string HelpWithNumberedTopics() {
  std::string file(128, '\0');
  file[0] = 21;
  for (int t = 1; t <= 18; ++t) {
    auto entry = static_cast<uint16_t>(file.size());
    file[2 * t] = static_cast<char>(entry & 0xFF);
    file[2 * t + 1] = static_cast<char>(entry >> 8);
    std::string line = "topic " + std::to_string(t);
    file += static_cast<char>(line.size()) + line + '\xDB';
  }
  return file;
}

TEST_F(Pages, F1ShowsTheTopicOfTheFieldAndComesBackToIt) {
  directory.Write("PVSETUP.HLP", HelpWithNumberedTopics());
  Down(10);
  script.Type("y").Tap(Key::kF1).Then([&] { EXPECT_EQ(Text(3, 5, 8), "topic 11"); }).Tap(Key::kEsc);
  ExpectCursor(14, 38);
  script.Then([&] { EXPECT_EQ(Text(14, 38, 1), "Y"); });
  script.Tap(Key::kPgDn).Tap(Key::kDown).Tap(Key::kF1).Then([&] { EXPECT_EQ(Text(3, 5, 8), "topic 18"); });
  script.Tap(Key::kEsc);
  ExpectCursor(5, 30);
  script.Tap(Key::kEsc);
  Edit();
  EXPECT_EQ(editor.config.noCommentPrompt, 1);
}

TEST_F(Pages, F2InTheSoundFieldStoresTheValueAndPlaysIt) {
  Down(1);
  script.Type("2").Tap(Key::kF2).Then([&] {
    EXPECT_EQ(Text(5, 40, 30), "(Press F2 to sample selection)");
    EXPECT_EQ(Cursor(machine), (CursorPlace{5, 38}));
  });
  script.Tap(Key::kEnter).Then([&] { EXPECT_EQ(Text(5, 40, 30), std::string(30, ' ')); }).Tap(Key::kEsc);
  Edit();
  EXPECT_EQ(editor.config.pageSound, 2);
  ASSERT_GE(machine.speaker().tones().size(), 2u);
  EXPECT_EQ(machine.speaker().tones()[0].divisor, 1190000 / 578);
}

TEST_F(Pages, F2InAColourFieldShowsTheSampleWithTheNewColour) {
  Down(4);
  script.Type("5").Tap(Key::kF2).Then([&] {
    EXPECT_EQ(Text(7, 2, 40), "Press any key to exit this sampling mode");
    EXPECT_EQ(AttrAt(machine, 7, 2), 13);
  });
  script.Tap(Key::kF1).Then([&] {
    EXPECT_EQ(Text(8, 3, 35), "Color to use for chat text       : ");
    EXPECT_EQ(Cursor(machine), (CursorPlace{8, 38}));
  });
  script.Tap(Key::kEsc);
  Edit();
  EXPECT_EQ(editor.config.textColor, 5);
}

}  // namespace
