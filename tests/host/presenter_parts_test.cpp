// The smaller parts of the presenter: the cursor's look, and the PC set up as the host is.
#include <gtest/gtest.h>

#include "terminal/cursor_look.h"
#include "host/host_pc.h"
#include "terminal/run_on_terminal.h"

namespace host {
namespace {

TEST(CursorLook, FollowsTheBiosCursor) {
  CursorLook normal = CursorLookOf(0x0A07, 0x0607);  // row 10, column 7; lines 6 to 7
  EXPECT_TRUE(normal.visible);
  EXPECT_EQ(normal.row, 10);
  EXPECT_EQ(normal.column, 7);
  EXPECT_FALSE(normal.block);
  EXPECT_TRUE(CursorLookOf(0, 0x0007).block);   // lines 0 to 7: insert mode
  EXPECT_TRUE(CursorLookOf(0, 0x080C).block);   // monochrome, 8 to 12
  EXPECT_FALSE(CursorLookOf(0, 0x0B0C).block);
  EXPECT_FALSE(CursorLookOf(0, 0x2607).visible);  // bit 5 of the start line hides it
  EXPECT_FALSE(CursorLookOf(0x1900, 0x0607).visible);  // row 25, off the screen
}

TEST(HostPc, AVariableTheHostSetsReplacesThePcsOneThatItLacksKeepsIt) {
  std::vector<std::string> environment = {"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\", "PATHEXT=x"};
  UseHostVariable(environment, "COMSPEC", nullptr);
  UseHostVariable(environment, "PATH", "/usr/bin:/bin");
  EXPECT_EQ(environment, (std::vector<std::string>{"COMSPEC=C:\\COMMAND.COM", "PATHEXT=x", "PATH=/usr/bin:/bin"}));
}

TEST(HostPc, ArgumentsAreJoinedBySingleBlanks) {
  char name[] = "pvsetup", first[] = "my", second[] = "file.cnf";
  char* argv[] = {name, first, second, nullptr};
  EXPECT_EQ(CommandTail(3, argv), "my file.cnf");
  EXPECT_EQ(CommandTail(1, argv), "");
}

TEST(RunOnTerminal, ACommandTailLongerThanDosPassesIsRefusedBeforeTheProgramRuns) {
  sim::Machine machine;
  bool ran = false;
  testing::internal::CaptureStderr();
  int exitCode = RunOnTerminal("pvsetup", machine, [&ran] { ran = true; }, std::string(127, 'x'));
  std::string message = testing::internal::GetCapturedStderr();
  EXPECT_EQ(exitCode, 1);
  EXPECT_FALSE(ran);
  EXPECT_EQ(message, "pvsetup: the command line is 127 characters long; DOS passes 126 at the most\n");
}

}  // namespace
}  // namespace host
