#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/help_compiler.h"

namespace {

using help::TopicSource;

uint16_t WordAt(const std::vector<uint8_t>& file, size_t at) {
  return static_cast<uint16_t>(file.at(at) | file.at(at + 1) << 8);
}

// A topic as the editor's help viewer reads it: entry t of the header, then up to 20
// lines of a length byte and its text, ending early at a length byte of 219.
std::vector<std::string> ReadTopic(const std::vector<uint8_t>& file, int topic) {
  auto entry = static_cast<int16_t>(WordAt(file, static_cast<size_t>(2 * topic)));
  EXPECT_GE(entry, 128) << "topic " << topic;
  auto at = static_cast<size_t>(entry);
  std::vector<std::string> lines;
  while (lines.size() < 20) {
    uint8_t length = file.at(at++);
    if (length == 219) break;
    if (at + length > file.size())
      throw std::out_of_range("topic " + std::to_string(topic) + " runs past the end of the file");
    lines.emplace_back(file.begin() + static_cast<ptrdiff_t>(at), file.begin() + static_cast<ptrdiff_t>(at + length));
    at += length;
  }
  return lines;
}

// Topics 1 to 18 of one line each: what the editor needs and no more.
std::vector<TopicSource> EveryTopic() {
  std::vector<TopicSource> sources;
  for (int topic = 1; topic <= 18; ++topic) {
    std::string number = (topic < 10 ? "0" : "") + std::to_string(topic);
    sources.push_back({"help/" + number + "-topic.txt", "Topic " + std::to_string(topic) + "\n"});
  }
  return sources;
}

std::string Lines(int count, const std::string& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\n";
  return text;
}

TEST(HelpCompiler, EveryTopicReadsBackAsTheViewerReadsIt) {
  std::vector<TopicSource> sources = EveryTopic();
  sources[0].text = "Heading ─ é\n↑↓ keys █\n\nlast line, no line end";
  sources[1].text = Lines(20, "twenty");
  sources[2].text = "";
  sources[3].text = std::string(73, 'x') + "\r\nwritten with CR LF\r\n";
  sources.push_back({"help/40-spare.txt", "a topic the editor does not ask for\n"});

  help::CompiledHelp help = help::CompileHelp(sources);
  ASSERT_TRUE(help.errors.empty()) << help.errors.front();
  EXPECT_EQ(WordAt(help.file, 0), 21);

  EXPECT_EQ(ReadTopic(help.file, 1),
            (std::vector<std::string>{"Heading \xC4 \x82", "\x18\x19 keys \xDB", "", "last line, no line end"}));
  EXPECT_EQ(ReadTopic(help.file, 2), std::vector<std::string>(20, "twenty"));
  EXPECT_TRUE(ReadTopic(help.file, 3).empty());
  EXPECT_EQ(ReadTopic(help.file, 4), (std::vector<std::string>{std::string(73, 'x'), "written with CR LF"}));
  for (int topic = 5; topic <= 18; ++topic)
    EXPECT_EQ(ReadTopic(help.file, topic), std::vector<std::string>{"Topic " + std::to_string(topic)});
  EXPECT_EQ(ReadTopic(help.file, 40), std::vector<std::string>{"a topic the editor does not ask for"});

  // Twenty lines fill the window: the next topic follows with no end byte between.
  EXPECT_EQ(WordAt(help.file, 6), WordAt(help.file, 4) + 20 * (1 + 6));
}

struct Refusal {
  std::string name;
  std::function<void(std::vector<TopicSource>&)> change;
  std::string message;
};

class HelpCompilerRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(HelpCompilerRefuses, WithAMessageNamingWhere) {
  std::vector<TopicSource> sources = EveryTopic();
  GetParam().change(sources);
  help::CompiledHelp help = help::CompileHelp(sources);
  EXPECT_EQ(help.errors, std::vector<std::string>{GetParam().message});
  EXPECT_TRUE(help.file.empty());
}

INSTANTIATE_TEST_SUITE_P(
    EachFault, HelpCompilerRefuses,
    ::testing::Values(
        Refusal{"LineTooLong", [](auto& s) { s[2].text = "fine\n" + std::string(74, 'x') + "\n"; },
                "help/03-topic.txt:2: topic 3, line 2 has 74 characters; the help window shows 73"},
        Refusal{"TooManyLines", [](auto& s) { s[1].text = Lines(21, "line"); },
                "help/02-topic.txt: topic 2 has 21 lines; the help window shows 20"},
        Refusal{"TopicMissing", [](auto& s) { s.erase(s.begin() + 6); },
                "topic 7 is missing: the editor shows topics 1 to 18, and each needs a source file named like "
                "07-name.txt"},
        Refusal{"NotInCodePage437", [](auto& s) { s[3].text = "Cost: €5\n"; },
                "help/04-topic.txt:1: topic 4, line 1, character 7: U+20AC does not fit code page 437"},
        Refusal{"ControlCharacter", [](auto& s) { s[4].text = "one\n\tindented\n"; },
                "help/05-topic.txt:2: topic 5, line 2, character 1: U+0009 is a control character, which the PC "
                "would show as a symbol (blanks, not tabs)"},
        Refusal{"NotUtf8", [](auto& s) { s[5].text = "caf\xE9\n"; },
                "help/06-topic.txt:1: topic 6, line 1, character 4: not UTF-8"},
        Refusal{"TopicTwice",
                [](auto& s) {
                  s.push_back({"help/07-again.txt", "x\n"});
                },
                "help/07-again.txt: topic 7 is also given by help/07-topic.txt"},
        Refusal{"NameWithoutNumber",
                [](auto& s) {
                  s.push_back({"help/notes.txt", "x\n"});
                },
                "help/notes.txt: the name does not start with a topic number (as in 07-name-colour.txt)"},
        Refusal{"TopicBeyondTheHeader",
                [](auto& s) {
                  s.push_back({"help/64-extra.txt", "x\n"});
                },
                "help/64-extra.txt: topic 64 is outside 1 to 63, the topics the header has room for"},
        Refusal{"FileTooLargeForItsOffsets",
                [](auto& s) {
                  for (int topic = 19; topic <= 24; ++topic)
                    s.push_back({"help/" + std::to_string(topic) + "-full.txt", ""});
                  for (auto& source : s) source.text = Lines(20, std::string(73, 'x'));
                },
                "help/24-full.txt: topic 24 would start at byte 34168, past the 32767 that a header entry can hold"}),
    [](const auto& param) { return param.param.name; });

// The help file that the build makes from help/ and scripts/run-editor puts beside the editor.
TEST(ShippedHelpFile, HasEveryTopicHeadedByItsFieldWithinTheWindow) {
  std::ifstream in(PV_HELP_FILE, std::ios::binary);
  ASSERT_TRUE(in) << PV_HELP_FILE;
  std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(WordAt(file, 0), 21);

  const std::vector<std::string> kHeadings = {"Default chat screen type",
                                              "Sound made when Sysop is paged",
                                              "Speed to wrap instead of scroll",
                                              "Name to display for Sysop",
                                              "Color to use for chat text",
                                              "Color to use for box lines",
                                              "Color for Sysop and Caller name",
                                              "Color to use for position arrow",
                                              "Character for position arrow",
                                              "Disable window screen clearing",
                                              "Disable `Leave a Comment' prompt",
                                              "Length of paging time (seconds)",
                                              "Disable use of PCBoard F4 toggle",
                                              "Always start with log (ALT-L) on",
                                              "Reason prompt (or NONE)",
                                              "Unavailable text",
                                              "Hours text",
                                              "Paging hours"};
  for (int topic = 1; topic <= 18; ++topic) {
    SCOPED_TRACE("topic " + std::to_string(topic));
    std::vector<std::string> lines = ReadTopic(file, topic);
    ASSERT_GE(lines.size(), 5u);
    const std::string& heading = kHeadings[static_cast<size_t>(topic - 1)];
    EXPECT_EQ(lines[0], heading);
    EXPECT_EQ(lines[1], std::string(heading.size(), '\xC4'));
    for (const std::string& line : lines) EXPECT_LE(line.size(), 73u) << line;
  }
}

}  // namespace
