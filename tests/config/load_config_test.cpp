#include <functional>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "pc/dos.h"
#include "tests/config/config_file_fixture.h"

namespace {

struct Loaded {
  ChatConfig config;
  DefaultsFilled defaultsFilled = -1;
};

class LoadConfigTest : public ConfigFileTest {
 protected:
  Loaded LoadPath(std::string_view path) {
    Loaded loaded;
    LoadConfig(path, loaded.config, loaded.defaultsFilled);
    return loaded;
  }
  Loaded Load(std::string_view bytes) {
    PutFile("palaver.cnf", bytes);
    return LoadPath(PathOf("palaver.cnf"));
  }
};

std::vector<std::string> SampleLines() { return Fields(SampleConfig()); }

// The sample's lines with line `number` (from 1) holding `text`.
std::vector<std::string> SampleLinesWith(size_t number, std::string text) {
  std::vector<std::string> lines = SampleLines();
  lines[number - 1] = std::move(text);
  return lines;
}

ChatConfig With(ChatConfig config, const std::function<void(ChatConfig&)>& change) {
  change(config);
  return config;
}

// What an older file's missing groups get: from group `first` on, the defaults.
void FillFrom(ChatConfig& config, int first) {
  const ChatConfig defaults;
  if (first <= 1) {
    config.textColor = defaults.textColor;
    config.lineColor = defaults.lineColor;
    config.nameColor = defaults.nameColor;
    for (int16_t slot = 8; slot <= kPagingSlots; ++slot) config.paging[slot - 1] = defaults.paging[slot - 1];
  }
  if (first <= 2) {
    config.arrowColor = defaults.arrowColor;
    config.noWindowClear = defaults.noWindowClear;
    config.noCommentPrompt = defaults.noCommentPrompt;
  }
  if (first <= 3) {
    config.pageSeconds = defaults.pageSeconds;
    config.noF4Toggle = defaults.noF4Toggle;
    config.logAtStart = defaults.logAtStart;
  }
  config.arrowChar = defaults.arrowChar;
}

struct LoadCase {
  const char* name;
  std::string bytes;
  ChatConfig expected;
  DefaultsFilled defaultsFilled;
};

std::vector<LoadCase> LoadCases() {
  const ChatConfig sample = SampleConfig();
  const ChatConfig emptyFile = With(ChatConfig{}, [](ChatConfig& c) {
    c.screenType = c.pageSound = c.wrapSpeed = 0;
    for (ConfigText* text : {&c.sysopName, &c.reasonPrompt, &c.unavailableText, &c.hoursText}) text->Clear();
    for (int16_t slot = 1; slot <= 7; ++slot) c.pagingStart(slot).Clear(), c.pagingStop(slot).Clear();
  });
  std::vector<std::string> firstLines = SampleLines();
  firstLines.resize(21);
  std::vector<std::string> allButLast = SampleLines();
  allButLast.pop_back();
  std::vector<std::string> fromLine3 = SampleLines();
  fromLine3.erase(fromLine3.begin(), fromLine3.begin() + 2);
  return {
      {"complete file", FileOf(SampleLines()), sample, 0},
      {"empty file: zeros and empty texts, then the newer groups filled", "", emptyFile, 1},
      {"file ending after line 21 keeps period 1 of the schedule", FileOf(firstLines),
       With(sample, [](ChatConfig& c) { FillFrom(c, 1); }), 1},
      {"empty start of slot 8", FileOf(SampleLinesWith(22, "")), With(sample, [](ChatConfig& c) { FillFrom(c, 1); }), 1},
      {"empty stop of slot 12", FileOf(SampleLinesWith(31, "")), With(sample, [](ChatConfig& c) { FillFrom(c, 1); }), 1},
      {"arrow colour 0 keeps the other colours", FileOf(SampleLinesWith(53, "0")),
       With(sample, [](ChatConfig& c) { FillFrom(c, 2); }), 2},
      {"paging time below 1", FileOf(SampleLinesWith(56, "-3")), With(sample, [](ChatConfig& c) { FillFrom(c, 3); }), 3},
      {"empty arrow character", FileOf(SampleLinesWith(59, "")), With(sample, [](ChatConfig& c) { FillFrom(c, 4); }), 4},
      {"screen type 4 is taken as 2 and marks nothing", FileOf(SampleLinesWith(1, "4")),
       With(sample, [](ChatConfig& c) { c.screenType = 2; }), 0},
      {"screen type 4 in a file that needs repair 1", "4\r\n", With(emptyFile, [](ChatConfig& c) { c.screenType = 2; }),
       1},
      {"Ctrl-Z after a last line without its line end", FileOf(allButLast) + "#\x1A", sample, 0},
      {"Ctrl-Z after the last line end is never read", FileOf(SampleLines()) + "\x1A", sample, 0},
      {"Ctrl-Z at the end of a text line", FileOf(SampleLinesWith(3, "Jo Smith\x1A")), sample, 0},
      {"only one Ctrl-Z is dropped", FileOf(SampleLinesWith(3, "Jo Smith\x1A\x1A")),
       With(sample, [](ChatConfig& c) { c.sysopName.Assign("Jo Smith\x1A"); }), 0},
      {"the byte after a CR is skipped whatever it is", "3\rX11\r\n" + FileOf(fromLine3), sample, 0},
  };
}

TEST_F(LoadConfigTest, FilesLoadAndOlderLayoutsAreRepaired) {
  for (const LoadCase& c : LoadCases()) {
    SCOPED_TRACE(c.name);
    Loaded loaded = Load(c.bytes);
    EXPECT_EQ(Fields(loaded.config), Fields(c.expected));
    EXPECT_EQ(loaded.defaultsFilled, c.defaultsFilled);
  }
}

TEST_F(LoadConfigTest, FileThatCannotBeOpenedGivesTheDefaultsAndIsNotCreated) {
  // Names that make paths of exactly 64 and 65 characters.
  const std::string name64(64 - PathOf("").size(), 'a'), name65(65 - PathOf("").size(), 'b');
  PutFile(name64, FileOf(SampleLines()));
  PutFile(name65, FileOf(SampleLines()));
  ASSERT_EQ(PathOf(name64).size(), 64u);
  EXPECT_EQ(Fields(LoadPath(PathOf(name64)).config), Fields(SampleConfig()));

  for (const std::string& path : {PathOf("absent.cnf"), std::string(), PathOf(name65), PathOf("")}) {
    SCOPED_TRACE("path \"" + path + "\"");
    Loaded loaded = LoadPath(path);
    EXPECT_EQ(Fields(loaded.config), Fields(ChatConfig{}));
    EXPECT_EQ(loaded.defaultsFilled, 0);
  }
  EXPECT_EQ(Listing(), (std::vector<std::string>{name64, name65}));
}

TEST_F(LoadConfigTest, NumericValueOfALine) {
  const std::pair<const char*, int16_t> cases[] = {
      {" 12", 12},     {"12abc", 12},   {"-7", -7},       {"abc", 0},     {"-", 0},
      {"&H1F", 31},    {"&hff", 255},   {"&H", 0},        {"70000", 4464}, {"-70000", -4464},
      {"32768", -32768}, {"  - 5", 0},  {"", 0},          {"0042", 42},
  };
  for (const auto& [line, value] : cases) {
    SCOPED_TRACE(std::string("line \"") + line + "\"");
    EXPECT_EQ(Load(FileOf(SampleLinesWith(7, line))).config.wrapSpeed, value);
  }
}

// A line of 80 or more characters is cut after 80; the rest is read as the next line,
// and every later line lands one field further on.
TEST_F(LoadConfigTest, LongLineSpillsIntoTheNextField) {
  const std::pair<std::string, std::string> cases[] = {{"12345", "12345"}, {"", ""}};
  const std::string first80(80, 'R');
  for (const auto& [rest, spilled] : cases) {
    SCOPED_TRACE("a line of " + std::to_string(80 + rest.size()) + " characters");
    Loaded loaded = Load(FileOf(SampleLinesWith(4, first80 + rest)));
    EXPECT_EQ(loaded.config.reasonPrompt, first80);
    EXPECT_EQ(loaded.config.unavailableText, spilled);
    EXPECT_EQ(loaded.config.hoursText, "Gone fishing.");
    EXPECT_EQ(loaded.config.wrapSpeed, 0);  // "  Not now  "
    EXPECT_EQ(loaded.config.pagingStart(1), "9600");
    EXPECT_EQ(loaded.config.arrowChar, "1");  // what line 58 held
  }
}

TEST_F(LoadConfigTest, LineFeedsAloneDoNotEndLines) {
  std::string bytes;
  for (const std::string& line : SampleLines()) bytes += line + "\n";
  Loaded loaded = Load(bytes);
  EXPECT_EQ(loaded.config.screenType, 3);
  EXPECT_EQ(loaded.config.sysopName, bytes.substr(160, 80));
  EXPECT_EQ(loaded.config.reasonPrompt, bytes.substr(240, 80));
}

// The chat program may hold the file open while the sysop edits it.
TEST_F(LoadConfigTest, LoadsAFileThatAnotherProgramHasOpen) {
  PutFile("palaver.cnf", FileOf(SampleLines()));
  dos::Result chat = dos::OpenFile(PathOf("palaver.cnf"), dos::Access::kReadWrite, dos::Sharing::kDenyNone);
  ASSERT_TRUE(chat.Ok());
  EXPECT_EQ(Fields(LoadPath(PathOf("palaver.cnf")).config), Fields(SampleConfig()));
  dos::CloseFile(static_cast<uint16_t>(chat.value));
  // Loading closed its own handle: DOS deletes no file that is open.
  EXPECT_TRUE(dos::DeleteFile(PathOf("palaver.cnf")).Ok());
}

}  // namespace
