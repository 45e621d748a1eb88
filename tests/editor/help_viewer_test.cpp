#include "editor/help_viewer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "console/screen.h"
#include "editor/help_file.h"
#include "pc/sim/machine/machine.h"
#include "pc/sim/script.h"
#include "tests/support/temp_directory.h"
#include "tests/support/text_page.h"

namespace {

using editor::Editor;
using sim::Key;
using test::AttrAt;
using test::TextAt;

// A help file: the 128-byte header with the version and the topic entries, then
// the topics as length-prefixed lines. A topic's lines are written as given, so a
// test can leave out the end byte or put in raw bytes.
std::string HelpFile(const std::map<int, std::vector<std::string>>& topics, uint16_t version = 21,
                     std::map<int, int16_t> entries = {}) {
  std::string file(128, '\0');
  file[0] = static_cast<char>(version & 0xFF);
  file[1] = static_cast<char>(version >> 8);
  for (const auto& [topic, lines] : topics) {
    entries.try_emplace(topic, static_cast<int16_t>(file.size()));
    for (const std::string& line : lines) {
      file += static_cast<char>(line.size());
      file += line;
    }
    file += '\xDB';
  }
  for (const auto& [topic, entry] : entries) {
    file[static_cast<size_t>(2 * topic)] = static_cast<char>(entry & 0xFF);
    file[static_cast<size_t>(2 * topic + 1)] = static_cast<char>(static_cast<uint16_t>(entry) >> 8);
  }
  return file;
}

std::vector<std::string> Lines(int count, const std::string& stem = "line ") {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back(stem + std::to_string(i));
  return lines;
}

class ShowHelpTest : public ::testing::Test {
 protected:
  test::TempDirectory directory;
  sim::Machine machine;
  Editor editor;
  sim::Script script{machine};

  void SetUp() override {
    console::Begin();
    editor.pageMode = 1;
    editor.currentPage = 1;
  }

  // Opens the help file as start-up does, then shows help for the current field; the
  // script decides what happens in the window.
  void ShowHelp() {
    machine.Run([&] {
      editor::OpenHelpFile(editor);
      editor::ShowHelp(editor);
      editor::CloseHelpFile(editor);
    });
  }
};

TEST_F(ShowHelpTest, TopicOfTheFieldWithItsHeadingInTheFrameColour) {
  directory.Write("PVSETUP.HLP", HelpFile({{5, Lines(6, "five ")}, {4, Lines(2, "four ")}}));
  editor.currentField = 5;
  script.Then([&] {
    EXPECT_EQ(TextAt(machine, 2, 3, 3), "\xD6\xC4\xC4");
    EXPECT_EQ(TextAt(machine, 3, 3, 9), "\xBA five 1 ");
    for (int row = 3; row <= 6; ++row) EXPECT_EQ(AttrAt(machine, row, 5), 0x71) << row;
    EXPECT_EQ(TextAt(machine, 7, 5, 6), "five 5");
    EXPECT_EQ(AttrAt(machine, 7, 5), 0x70);
    EXPECT_EQ(TextAt(machine, 9, 5, 10), std::string(10, ' '));
    EXPECT_EQ(TextAt(machine, 23, 28, 24), " Press ESC to exit help ");
    EXPECT_EQ(AttrAt(machine, 23, 28), 0x4E);
    EXPECT_EQ(AttrAt(machine, 23, 51), 0x44);  // the hidden field on the prompt's last blank
    EXPECT_EQ(TextAt(machine, 24, 3, 2), "\xD3\xC4");
  });
  script.Tap(Key::kEsc);
  ShowHelp();
}

TEST_F(ShowHelpTest, PagingHoursPageAlwaysShowsItsTopic) {
  directory.Write("PVSETUP.HLP", HelpFile({{18, {"the schedule"}}, {3, {"speed"}}}));
  editor.currentPage = 2;
  editor.currentField = 3;
  script.Then([&] { EXPECT_EQ(TextAt(machine, 3, 5, 12), "the schedule"); }).Tap(Key::kEsc);
  ShowHelp();
}

TEST_F(ShowHelpTest, OnlyTwentyLinesAndNothingAfterTheEndByte) {
  directory.Write("PVSETUP.HLP", HelpFile({{1, Lines(25)}, {2, {}}}));
  editor.currentField = 1;
  script.Then([&] {
    EXPECT_EQ(TextAt(machine, 22, 5, 7), "line 20");
    EXPECT_EQ(TextAt(machine, 23, 5, 7), "       ");
  });
  script.Tap(Key::kEsc);
  ShowHelp();
  editor.currentField = 2;
  sim::Script empty(machine);
  empty.Then([&] {
    for (int row = 3; row <= 22; ++row) EXPECT_EQ(TextAt(machine, row, 4, 74), std::string(74, ' ')) << row;
    EXPECT_EQ(TextAt(machine, 23, 28, 24), " Press ESC to exit help ");
  });
  empty.Tap(Key::kEsc);
  ShowHelp();
}

TEST_F(ShowHelpTest, EntriesThatLeadNowhereShowABlankWindow) {
  for (int16_t entry : {int16_t{30000}, int16_t{-2}}) {
    directory.Write("PVSETUP.HLP", HelpFile({}, 21, {{7, entry}}));
    editor.currentField = 7;
    sim::Script blank(machine);
    blank.Then([&] {
      for (int row = 3; row <= 22; ++row) EXPECT_EQ(TextAt(machine, row, 4, 74), std::string(74, ' ')) << entry;
    });
    blank.Tap(Key::kEsc);
    ShowHelp();
  }
}

TEST_F(ShowHelpTest, MissingFileAndWrongVersionAreReportedInTheWindow) {
  struct Case {
    const char* name;
    std::string file;  // empty: no file
    int column;
    std::string message;
  };
  const Case cases[] = {
      {"missing", "", 26, "PVSETUP.HLP was not found!"},
      {"version 20", HelpFile({{1, {"x"}}}, 20), 25, "Wrong version of PVSETUP.HLP!"},
      {"short file", std::string("\x15\x01", 2), 25, "Wrong version of PVSETUP.HLP!"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(directory.path() / "PVSETUP.HLP");
    if (!c.file.empty()) directory.Write("PVSETUP.HLP", c.file);
    sim::Script check(machine);
    check.Then([&] {
      EXPECT_EQ(TextAt(machine, 4, c.column, static_cast<int>(c.message.size())), c.message) << c.name;
      EXPECT_EQ(AttrAt(machine, 4, c.column), 0x71) << c.name;
    });
    check.Tap(Key::kEsc);
    ShowHelp();
  }
}

TEST_F(ShowHelpTest, OnlyEscClosesAndThePageComesBackExactly) {
  directory.Write("PVSETUP.HLP", HelpFile({{1, {"one"}}}));
  editor.currentField = 1;
  console::WriteText("the page under the window", 12, 20, 0x1F);
  console::WriteText("\xD3\xC4 Ins: OFF", 25, 1, 0x1F);
  auto before = machine.TextPage();
  std::string statusLine = test::Row(machine, 25);
  script.Tap(Key::kEnter).Tap(Key::kUp).Tap(Key::kPgDn).Tap(Key::kF1).Tap(Key::kTab).Tap(Key::kIns).Type("x");
  script.Tap(Key::kCapsLock).Wait(40).Then([&] {
    EXPECT_EQ(TextAt(machine, 3, 5, 3), "one");
    EXPECT_EQ(test::Row(machine, 25), statusLine) << "no clock or lock updates under the window";
    EXPECT_EQ(editor.pageMode, 0);
  });
  script.Tap(Key::kEsc);
  ShowHelp();
  EXPECT_EQ(machine.TextPage(), before);
  EXPECT_EQ(editor.pageMode, 1);
}

TEST_F(ShowHelpTest, MonochromeColours) {
  directory.Write("PVSETUP.HLP", HelpFile({{1, Lines(5)}}));
  editor.currentField = 1;
  editor.scheme = editor::kMonochromeScheme;
  script.Then([&] {
    EXPECT_EQ(AttrAt(machine, 3, 5), 0x70);
    EXPECT_EQ(AttrAt(machine, 7, 5), 0x70);
    EXPECT_EQ(AttrAt(machine, 23, 28), 0x07);
    EXPECT_EQ(AttrAt(machine, 23, 51), 0x00);
  });
  script.Tap(Key::kEsc);
  ShowHelp();
}

}  // namespace
