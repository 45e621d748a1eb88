#include <filesystem>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "config/config_file.h"
#include "config/config_layout.h"
#include "pc/dos.h"
#include "pc/sim/dos/dos.h"
#include "tests/config/config_file_fixture.h"
#include "tests/config/dos_fault.h"

namespace {

class SaveConfigTest : public ConfigFileTest {
 protected:
  ChatConfig LoadBack(DefaultsFilled& defaultsFilled) {
    ChatConfig config;
    LoadConfig(PathOf("palaver.cnf"), config, defaultsFilled);
    return config;
  }
};

std::string DefaultsFile() {
  std::string bytes =
      "1\r\n1\r\nSysop\r\n%WHY.TXT Briefly state the reason for this chat?\r\n"
      "%NO.TXT No one is available right now for a chat.\r\n%HOURS.TXT Paging is not allowed at this hour.\r\n"
      "2400\r\n";
  for (int line = 8; line <= 49; ++line) bytes += "00:00\r\n";
  return bytes + "3\r\n6\r\n7\r\n4\r\n0\r\n0\r\n30\r\n0\r\n0\r\n>\r\n";
}

TEST_F(SaveConfigTest, DefaultsAreWrittenAsFiftyNineLinesAndLoadBack) {
  ASSERT_TRUE(SaveConfig(PathOf("palaver.cnf"), ChatConfig{}));
  EXPECT_EQ(FileBytes("palaver.cnf"), DefaultsFile());
  EXPECT_EQ(Listing(), std::vector<std::string>{"palaver.cnf"});

  DefaultsFilled defaultsFilled = -1;
  EXPECT_EQ(Fields(LoadBack(defaultsFilled)), Fields(ChatConfig{}));
  EXPECT_EQ(defaultsFilled, 0);
  // Nothing was left open: DOS deletes no open file.
  EXPECT_TRUE(dos::DeleteFile(PathOf("palaver.cnf")).Ok());
}

TEST_F(SaveConfigTest, NegativeNumbersKeepTheirSign) {
  ChatConfig config;
  config.screenType = -5;
  config.pageSound = -32768;
  ASSERT_TRUE(SaveConfig(PathOf("palaver.cnf"), config));
  EXPECT_EQ(FileBytes("palaver.cnf").substr(0, 17), "-5\r\n-32768\r\nSysop");
}

// Any record whose texts hold no CR, do not end in Ctrl-Z, are at most 79 bytes long,
// and that the repairs leave alone, comes back from the file unchanged.
ChatConfig GeneratedConfig(std::mt19937& random) {
  std::uniform_int_distribution<int> number(-32768, 32767), length(0, 79), byte(0, 255);
  ChatConfig config;
  ForEachConfigLine(config, [&](auto& field) {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, int16_t>) {
      field = static_cast<int16_t>(number(random));
    } else {
      field.Clear();
      for (int n = length(random); n > 0; --n) {
        int b = byte(random);
        field.Append(static_cast<char>(b == '\r' ? '\n' : b));
      }
      if (!field.empty() && field.Byte(field.size() - 1) == 26) field[field.size() - 1] = 'Z';
    }
  });
  if (config.screenType == 4) config.screenType = -4;
  config.arrowColor = static_cast<int16_t>(config.arrowColor == -32768 ? 1 : std::abs(config.arrowColor) | 1);
  config.pageSeconds = static_cast<int16_t>(config.pageSeconds == -32768 ? 1 : std::abs(config.pageSeconds) | 1);
  for (ConfigText* text : {&config.pagingStart(8), &config.pagingStop(12), &config.arrowChar}) {
    if (text->empty()) text->Append('x');
  }
  return config;
}

TEST_F(SaveConfigTest, GeneratedRecordsSurviveSaveAndLoad) {
  std::mt19937 random(1994);
  for (int n = 0; n < 300; ++n) {
    ChatConfig config = GeneratedConfig(random);
    SCOPED_TRACE("record " + std::to_string(n));
    ASSERT_TRUE(SaveConfig(PathOf("palaver.cnf"), config));
    DefaultsFilled defaultsFilled = -1;
    ASSERT_EQ(Fields(LoadBack(defaultsFilled)), Fields(config));
    ASSERT_EQ(defaultsFilled, 0);
  }
  EXPECT_EQ(Listing(), std::vector<std::string>{"palaver.cnf"});
}

// The old file is never touched before the new one is complete.
const char kOldFile[] = "3\r\n11\r\nthe sysop's own settings\r\n\x1A";

TEST_F(SaveConfigTest, FullDiskLeavesTheOldFileAsItWas) {
  const uint64_t fileSize = DefaultsFile().size();
  for (uint64_t space : {uint64_t{0}, uint64_t{1}, fileSize / 2, fileSize - 1}) {
    SCOPED_TRACE("room for " + std::to_string(space) + " bytes");
    PutFile("palaver.cnf", kOldFile);
    machine.dos().SetDiskSpace(space);
    EXPECT_FALSE(SaveConfig(PathOf("palaver.cnf"), ChatConfig{}));
    machine.dos().SetDiskSpace(std::nullopt);
    EXPECT_EQ(FileBytes("palaver.cnf"), kOldFile);
    EXPECT_EQ(Listing(), std::vector<std::string>{"palaver.cnf"});
  }
}

TEST_F(SaveConfigTest, CriticalErrorFailsTheSaveWithoutAQuestionAndLeavesTheOldFile) {
  struct Fault {
    const char* during;
    uint8_t function;
    int occurrence;
    bool afterDos;
  };
  const Fault faults[] = {
      {"creating the new file", 0x5B, 1, false},
      {"writing its first line", 0x40, 1, false},
      {"writing a middle line", 0x40, 30, false},
      {"writing its last line", 0x40, 59, false},
      {"closing it", 0x3E, 2, true},
      {"moving the old file aside", 0x56, 1, false},
      {"putting the new file in its place", 0x56, 2, false},
  };
  const pc::FarPtr criticalErrorHandler = machine.Vector(0x24);
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.during);
    PutFile("palaver.cnf", kOldFile);
    {
      DosFault dos(machine, fault.function, fault.occurrence, fault.afterDos);
      EXPECT_FALSE(SaveConfig(PathOf("palaver.cnf"), ChatConfig{}));
      EXPECT_TRUE(dos.struck());
      EXPECT_EQ(dos.answer(), 3);
    }
    EXPECT_EQ(machine.Vector(0x24), criticalErrorHandler);
    EXPECT_EQ(FileBytes("palaver.cnf"), kOldFile);
    EXPECT_EQ(Listing(), std::vector<std::string>{"palaver.cnf"});
  }
}

TEST_F(SaveConfigTest, PathThatCannotBeWrittenFails) {
  EXPECT_FALSE(SaveConfig(PathOf("missing/palaver.cnf"), ChatConfig{}));
  EXPECT_FALSE(SaveConfig("", ChatConfig{}));
  EXPECT_TRUE(Listing().empty());

  std::filesystem::create_directory(PathOf("palaver.cnf"));
  EXPECT_FALSE(SaveConfig(PathOf("palaver.cnf"), ChatConfig{}));
  EXPECT_TRUE(std::filesystem::is_directory(PathOf("palaver.cnf")));

  // Loading does not open a path this long, so saving must not replace the file there
  // with what loading made up.
  const std::string name65(65 - PathOf("").size(), 'b');
  PutFile(name65, kOldFile);
  EXPECT_FALSE(SaveConfig(PathOf(name65), ChatConfig{}));
  EXPECT_EQ(FileBytes(name65), kOldFile);
  EXPECT_EQ(Listing(), (std::vector<std::string>{name65, "palaver.cnf"}));
}

TEST_F(SaveConfigTest, TemporaryNamesInUseAreLeftAlone) {
  PutFile("palaver.cnf", kOldFile);
  PutFile("PVSAVE00.NEW", "someone's file");
  PutFile("PVSAVE00.OLD", "another one");
  ASSERT_TRUE(SaveConfig(PathOf("palaver.cnf"), SampleConfig()));
  EXPECT_EQ(FileBytes("palaver.cnf"), FileOf(Fields(SampleConfig())));
  EXPECT_EQ(FileBytes("PVSAVE00.NEW"), "someone's file");
  EXPECT_EQ(FileBytes("PVSAVE00.OLD"), "another one");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"PVSAVE00.NEW", "PVSAVE00.OLD", "palaver.cnf"}));
}

}  // namespace
