// A sysop's typical session, start to end, on the simulated PC.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/editor_run.h"

namespace {

using sim::Key;

std::vector<std::string> Lines(const std::string& file) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = file.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(file.substr(start, end - start));
  EXPECT_EQ(start, file.size()) << "every line ends with CR LF, nothing follows";
  return lines;
}

TEST(TypicalRun, ChangeTwoValuesSampleTheColourAndSave) {
  test::EditorRun run;
  run.machine.memory().SetWord({0xB800, 0}, 0x0724);  // the shell's screen before the start
  auto before = run.machine.TextPage();
  run.script.Type("1").Then([&] { EXPECT_EQ(test::Cursor(run.machine), (test::CursorPlace{4, 38})); });
  run.script.Type("2").Tap(Key::kDown).Tap(Key::kDown).Tap(Key::kDown).Tap(Key::kDown);
  run.script.Type("5").Tap(Key::kF2).Then([&] {
    EXPECT_EQ(run.Text(3, 2, 20), "Hello, Sysop here...");
    EXPECT_EQ(run.Attr(3, 2), 13);  // colour 5 as the chat program shows it
  });
  run.script.Type(" ").Then([&] { EXPECT_EQ(run.Text(8, 38, 1), "5"); });
  run.script.Tap(Key::kEsc).Type("3").Then([&] { EXPECT_EQ(run.Text(18, 57, 1), "Y"); }).Tap(Key::kEnter);

  EXPECT_EQ(run.Run(" palaver.cnf"), 0);

  std::vector<std::string> lines = Lines(run.directory.Read("palaver.cnf"));
  ASSERT_EQ(lines.size(), 59u);
  EXPECT_EQ(lines[0], "2");
  EXPECT_EQ(lines[1], "1");
  EXPECT_EQ(lines[2], "Sysop");
  EXPECT_EQ(lines[6], "2400");
  EXPECT_EQ(lines[7], "00:00");
  EXPECT_EQ(lines[49], "5");
  EXPECT_EQ(lines[58], ">");
  EXPECT_EQ(run.machine.TextPage(), before);
}

}  // namespace
