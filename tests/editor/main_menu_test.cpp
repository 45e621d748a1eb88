// The editor from its start to its menu and its end, on the simulated PC.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/support/editor_run.h"

namespace {

using sim::Key;
using test::EditorRun;

const std::string kItem1 = " (1) Edit Palaver configuration parameters. ";
const std::string kItem2 = " (2) Edit Palaver paging time parameters.   ";
const std::string kItem3 = " (3) End Palaver configuration session.     ";

// The row of the menu item that carries the selection bar (1 to 3), 0 for none.
int Bar(const EditorRun& run, uint8_t barAttr) {
  for (int item = 1; item <= 3; ++item)
    if (run.Attr(13 + item, 21) == barAttr) return item;
  return 0;
}

TEST(EditorStart, WithoutAPathPrintsTheUsageAndLeavesTheScreen) {
  for (const char* tail : {"", "   \t "}) {
    EditorRun run;
    run.machine.memory().SetWord({0xB800, 3998}, 0x4E41);  // something on the screen already
    auto before = run.machine.TextPage();
    EXPECT_EQ(run.Run(tail), 0);
    EXPECT_EQ(run.machine.dos().standardOutput(), "Usage: pvsetup palaver.cnf");
    // DOS shows standard output at the cursor, here the top left; nothing else changed.
    EXPECT_EQ(run.Text(1, 1, 27), "Usage: pvsetup palaver.cnf ");
    auto after = run.machine.TextPage();
    EXPECT_TRUE(std::equal(after.begin() + 52, after.end(), before.begin() + 52));
    EXPECT_EQ(test::Cursor(run.machine), (test::CursorPlace{1, 27}));
  }
}

TEST(EditorStart, APcTooOldForItGetsOneLineAndNothingElse) {
  EditorRun run;
  run.machine.SetProcessor(sim::Processor::k80286);
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(run.machine.dos().standardOutput(), "Needs a 386 and DOS 3.0 or later\r\n");
  EXPECT_EQ(run.RowText(1), test::Padded("Needs a 386 and DOS 3.0 or later"));
  EXPECT_EQ(run.RowText(2), test::Padded("")) << "no title screen";
}

TEST(EditorStart, ColourTitleScreenAndMenu) {
  EditorRun run(7);
  run.script.Then([&] {
    EXPECT_EQ(run.RowText(1), "\xDA" + std::string(78, '\xC4') + "\xBF");
    EXPECT_EQ(run.Text(12, 1, 1), "\xB3");
    EXPECT_EQ(run.Text(12, 80, 1), "\xB3");
    EXPECT_EQ(run.RowText(25), "\xC0" + std::string(78, '\xC4') + "\xD9");
    EXPECT_EQ(run.Attr(1, 1), 0x10);
    EXPECT_EQ(run.Text(2, 6, 1), "\xD6");
    EXPECT_EQ(run.Text(10, 75, 1), "\xBD");
    EXPECT_EQ(run.Attr(5, 6), 0x1F);
    // The logo: four blanks after the frame, then the letters in shaded blocks, the
    // middle row lighter.
    EXPECT_EQ(run.Text(4, 7, 6), "    \xB2\xB2");
    EXPECT_EQ(run.Text(6, 11, 2), "\xB1\xB1");
    EXPECT_EQ(run.Text(23, 4, 74).size(), 74u);
    EXPECT_EQ(run.Attr(23, 4), 0x1F);
    EXPECT_EQ(run.Text(14, 20, 44), kItem1);
    EXPECT_EQ(run.Text(15, 20, 44), kItem2);
    EXPECT_EQ(run.Text(16, 20, 44), kItem3);
    EXPECT_EQ(run.Text(18, 26, 32), " Select number or use arrows \x18\x19 ");
    EXPECT_EQ(run.Attr(15, 20), 0x71);
    EXPECT_EQ(Bar(run, 0x1F), 1);
    EXPECT_EQ(run.Text(12, 17, 1), "\xD6");  // the menu's box
    EXPECT_EQ(run.Text(20, 15, 1), "\xB0");  // and its shadow
    EXPECT_EQ(run.Attr(20, 15), 0x01);
  });
  run.script.Type("3").Type("N");
  run.script.Tap(Key::kEnter);
  EXPECT_EQ(run.Run(), 0);
}

TEST(EditorStart, MonochromeTitleScreenIsAShadedField) {
  for (int kind : {1, 2, 4, 6, 8}) {
    EditorRun run(kind);
    run.script.Then([&] {
      EXPECT_EQ(run.RowText(1), std::string(80, '\xB0')) << kind;
      EXPECT_EQ(run.RowText(25), std::string(80, '\xB0')) << kind;
      EXPECT_EQ(run.Attr(25, 80), 0x07) << kind;
      EXPECT_EQ(run.Attr(14, 20), 0x07) << kind;  // the bar
      EXPECT_EQ(run.Attr(15, 20), 0x70) << kind;
    });
    run.script.Tap(Key::kEsc).Type("n").Tap(Key::kEnter);
    EXPECT_EQ(run.Run(), 0);
  }
}

TEST(EditorMenu, ArrowsMoveTheBarRoundAndOtherKeysDoNothing) {
  EditorRun run;
  auto bar = [&](int item) { return [&run, item] { EXPECT_EQ(Bar(run, 0x1F), item); }; };
  run.script.Tap(Key::kUp).Then(bar(3)).Tap(Key::kDown).Then(bar(1)).Tap(Key::kDown).Then(bar(2));
  run.script.Type("4").Type("a").Tap(Key::kF1).Tap(Key::kTab).Tap(Key::kPgDn).Then(bar(2));
  run.script.Tap(Key::kDown).Then(bar(3)).Tap(Key::kDown).Then(bar(1));
  run.script.Tap(Key::kEnter).Then([&] {
    EXPECT_EQ(run.Text(1, 20, 41), "[ Palaver 2.1 Configuration File Editor ]");
    EXPECT_EQ(run.Text(4, 3, 4), "Defa");
  });
  run.script.Tap(Key::kEsc).Tap(Key::kEsc).Type("N").Tap(Key::kEnter);
  EXPECT_EQ(run.Run(), 0);
}

TEST(EditorMenu, DigitsChooseAtOnce) {
  EditorRun run;
  run.script.Type("2").Then([&] { EXPECT_EQ(run.Text(5, 3, 10), "Monday ---"); });
  run.script.Tap(Key::kEsc).Then([&] { EXPECT_EQ(run.Text(14, 20, 44), kItem1); });  // the title screen again
  run.script.Type("1").Then([&] { EXPECT_EQ(run.Text(4, 3, 24), "Default chat screen type"); });
  run.script.Tap(Key::kEsc).Type("3").Then([&] {
    EXPECT_EQ(Bar(run, 0x1F), 0);  // the chosen item is not highlighted
    EXPECT_EQ(run.Text(18, 25, 34), " Save configuration file (Y/N): Y ");
  });
  run.script.Type("N").Tap(Key::kEnter);
  EXPECT_EQ(run.Run(), 0);
}

class SaveQuestion : public ::testing::Test {
 protected:
  EditorRun run;
  std::string oldFile = "5\r\n";

  void SetUp() override { run.directory.Write("palaver.cnf", oldFile); }
  bool Saved() const { return run.directory.Read("palaver.cnf") != oldFile; }
};

TEST_F(SaveQuestion, NEndsWithoutSavingAndPutsTheScreenBack) {
  run.machine.memory().SetWord({0xB800, 0}, 0x4241);  // something on the screen before the start
  run.machine.memory().SetWord({0x40, 0x50}, 0x0900);  // the cursor on row 10
  auto before = run.machine.TextPage();
  run.script.Type("3").Type("n").Tap(Key::kEnter);
  EXPECT_EQ(run.Run(), 0);
  EXPECT_FALSE(Saved());
  EXPECT_EQ(run.machine.TextPage(), before);
  EXPECT_EQ(test::Cursor(run.machine), (test::CursorPlace{10, 1}));
}

TEST_F(SaveQuestion, YSavesTheWholeFile) {
  run.script.Type("3").Tap(Key::kEnter);  // the answer is Y already
  EXPECT_EQ(run.Run(), 0);
  std::string saved = run.directory.Read("palaver.cnf");
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 59);
  EXPECT_TRUE(saved.starts_with("5\r\n0\r\n\r\n")) << "written as loaded and repaired";
}

TEST_F(SaveQuestion, LowerCaseYIsTurnedIntoY) {
  run.script.Tap(Key::kEsc).Type("y").Then([&] { EXPECT_EQ(run.Text(18, 57, 1), "Y"); }).Tap(Key::kEnter);
  EXPECT_EQ(run.Run(), 0);
  EXPECT_TRUE(Saved());
}

TEST_F(SaveQuestion, AnythingElseAsksAgainWithY) {
  run.script.Type("3");
  run.script.Tap(Key::kDel).Tap(Key::kEnter).Then([&] { EXPECT_EQ(run.Text(18, 57, 1), "Y"); });
  run.script.Type("x").Tap(Key::kEnter).Then([&] { EXPECT_EQ(run.Text(18, 57, 1), "Y"); });
  for (Key key : {Key::kUp, Key::kDown, Key::kPgUp, Key::kPgDn}) {
    run.script.Type("n").Tap(key).Then([&] { EXPECT_EQ(run.Text(18, 57, 1), "Y"); });
  }
  run.script.Type("n").Tap(Key::kEnter);
  EXPECT_EQ(run.Run(), 0);
  EXPECT_FALSE(Saved());
}

TEST_F(SaveQuestion, EscBringsTheMenuBackWithoutTheTitleScreen) {
  run.script.Type("3").Then([&] { run.machine.memory().SetByte({0xB800, 0}, 'Z'); });  // a mark the title would cover
  run.script.Tap(Key::kEsc).Then([&] {
    EXPECT_EQ(run.Text(1, 1, 1), "Z");
    EXPECT_EQ(run.Text(18, 26, 32), " Select number or use arrows \x18\x19 ");
    EXPECT_EQ(Bar(run, 0x1F), 1);
  });
  run.script.Type("3").Type("N").Tap(Key::kEnter);
  EXPECT_EQ(run.Run(), 0);
}

TEST_F(SaveQuestion, AFailedSaveSaysSoAndEndsWithAnErrorCode) {
  run.script.Type("3").Tap(Key::kEnter);
  EXPECT_EQ(run.Run(" no-such-directory/palaver.cnf"), 1);
  EXPECT_EQ(run.machine.dos().standardOutput(), "Error creating no-such-directory/palaver.cnf\r\n");
}

}  // namespace

namespace {

TEST(EditorStart, APathWithBlanksIsTakenWholeWithoutItsLeadingBlanks) {
  EditorRun run;
  run.script.Type("3").Tap(Key::kEnter);
  EXPECT_EQ(run.Run("   two words.cnf "), 0);
  EXPECT_TRUE(std::filesystem::exists(run.directory.path() / "two words.cnf "));
}

// Under DESQview the editor writes into its window's shadow buffer, gives back its time
// slice while it waits, and leaves its last screen in the window at the end.
TEST(EditorUnderDesqview, DrawsInTheShadowBufferAndEndsOnRow25) {
  EditorRun run;
  run.machine.desqview().present = true;
  const pc::FarPtr adapterPage{0xB800, 0}, insidePageFrame{0xB800, 162};
  run.machine.memory().SetWord(adapterPage, 0x0741);
  run.machine.memory().SetWord(insidePageFrame, 0x0742);
  run.script.Then([&] {
    EXPECT_EQ(run.Text(14, 20, 44), kItem1);  // what the window shows: the shadow buffer
    EXPECT_EQ(run.machine.memory().Word(adapterPage), 0x0741);
  });
  run.script.Type("1").Then([&] {
    EXPECT_EQ(run.Text(4, 3, 24), "Default chat screen type");
    EXPECT_EQ(run.Text(2, 2, 77), std::string(77, ' '));
    EXPECT_EQ(run.machine.memory().Word(insidePageFrame), 0x0742) << "the adapter's own memory is not filled";
  });
  run.script.Tap(Key::kEsc).Type("3").Type("N").Tap(Key::kEnter);
  EXPECT_EQ(run.Run(), 0);
  EXPECT_GT(run.machine.desqview().pauses, 0u);
  EXPECT_EQ(run.Text(18, 25, 34), " Save configuration file (Y/N): N ");
  EXPECT_EQ(test::Cursor(run.machine), (test::CursorPlace{25, 1}));
}

}  // namespace
