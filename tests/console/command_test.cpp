// Running a command through the command interpreter that COMSPEC names.
#include "console/command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/sim/dos/dos.h"
#include "pc/sim/machine/machine.h"
#include "tests/support/temp_directory.h"

namespace {

using sim::Machine;
using test::TempDirectory;

struct CommandTest : testing::Test {
  TempDirectory directory;
  Machine machine;
  std::vector<std::string> chimes;  // the command tail of each run of CHIME, and its PAGED

  CommandTest() {
    machine.InstallProgram("CHIME.COM", [this] {
      std::array<uint8_t, 127> tail;
      std::string run(reinterpret_cast<const char*>(tail.data()), dos::CommandTail(tail));
      std::array<uint8_t, 16> paged;
      int16_t length = dos::GetEnvironment("PAGED", paged);
      if (length >= 0) run += " PAGED=" + std::string(reinterpret_cast<const char*>(paged.data()), static_cast<size_t>(length));
      chimes.push_back(run);
      dos::Exit(0);
    });
  }

  bool Run(std::string_view command) {
    bool ran = false;
    machine.Run([&] {
      dos::ShrinkToImage();
      ran = console::RunCommand(command);
    });
    return ran;
  }
};

TEST_F(CommandTest, RunsAProgramWithItsArguments) {
  EXPECT_TRUE(Run("CHIME loud"));
  EXPECT_EQ(chimes, std::vector<std::string>{" loud"});
  EXPECT_EQ(machine.dos().commandsRun(), std::vector<std::string>{"CHIME loud"});
}

TEST_F(CommandTest, RunsABatchFileFromTheCurrentDirectory) {
  TempDirectory::Write("sound.bat", "@ECHO OFF\r\nSET PAGED=yes\r\nCHIME twice\r\nCHIME\r\n");
  EXPECT_TRUE(Run("SOUND.BAT"));
  EXPECT_EQ(chimes, (std::vector<std::string>{" twice PAGED=yes", " PAGED=yes"}));
}

TEST_F(CommandTest, ABatchFileFoundByItsNameAlone) {
  TempDirectory::Write("SOUND.BAT", "CHIME\r\n");
  EXPECT_TRUE(Run("sound"));
  EXPECT_EQ(chimes.size(), 1u);
}

TEST_F(CommandTest, NoComspecMeansNothingRuns) {
  std::erase_if(machine.dos().environment(), [](const std::string& v) { return v.starts_with("COMSPEC="); });
  EXPECT_FALSE(Run("CHIME"));
  EXPECT_TRUE(chimes.empty());
  EXPECT_TRUE(machine.dos().commandsRun().empty());
}

TEST_F(CommandTest, AComspecThatNamesNoProgramRunsNothing) {
  // The interpreter is C:\COMMAND.COM: one of the same name elsewhere is another file.
  for (const char* comspec : {"C:\\NOWHERE\\SHELL.COM", "C:\\DOS\\COMMAND.COM", "COMMAND.COM"}) {
    SCOPED_TRACE(comspec);
    for (std::string& variable : machine.dos().environment())
      if (variable.starts_with("COMSPEC=")) variable = std::string("COMSPEC=") + comspec;
    EXPECT_FALSE(Run("CHIME"));
    EXPECT_TRUE(chimes.empty());
  }
}

TEST_F(CommandTest, ACommandIsLookedForInTheCurrentDirectoryThenAlongPath) {
  machine.InstallProgram("C:\\TOOLS\\BELL.COM", [this] { chimes.push_back("bell"); });
  std::filesystem::create_directory("bats");
  TempDirectory::Write("bats/RING.BAT", "CHIME from-path\r\n");
  TempDirectory::Write("RING.BAT", "CHIME from-here\r\n");
  std::string bats = directory.path().string() + "/bats";
  std::replace(bats.begin(), bats.end(), '/', '\\');
  for (std::string& variable : machine.dos().environment())
    if (variable.starts_with("PATH=")) variable = "PATH=C:\\NOWHERE;C:\\TOOLS\\;C:" + bats;

  EXPECT_TRUE(Run("BELL"));
  EXPECT_TRUE(Run("ring"));
  std::filesystem::remove("RING.BAT");
  EXPECT_TRUE(Run("RING.BAT"));
  Run("C:\\BELL.COM");  // a name with a directory is looked for there only
  EXPECT_EQ(chimes, (std::vector<std::string>{"bell", " from-here", " from-path"}));
  EXPECT_NE(machine.dos().standardOutput().find("Bad command or file name"), std::string::npos);
}

TEST_F(CommandTest, ACommandTooLongForTheTailIsCutNotOverrun) {
  std::string command = "CHIME " + std::string(200, 'x');
  EXPECT_TRUE(Run(command));
  ASSERT_EQ(chimes.size(), 1u);
  // 126 bytes of tail: " /C CHIME " and then what fits.
  EXPECT_EQ(chimes[0], " " + std::string(126 - 10, 'x'));
}

}  // namespace
