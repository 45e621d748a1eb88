// The resident kernel pops up over the command interpreter waiting at its prompt (a
// primary shell reading its keys through DOS), and the pop-up finds the environment
// that SET changed there.
#include <gtest/gtest.h>

#include <string>

#include "chooser/environment.h"
#include "pc/sim/dos/dos.h"
#include "tests/chooser/kernel_fixture.h"

namespace {

using sim::Key;

TEST(PopUpAtThePrompt, OverThePrimaryShellWithItsEnvironment) {
  struct Version {
    uint8_t major, minor;
  };
  for (Version version : {Version{5, 0}, Version{3, 20}}) {
    SCOPED_TRACE(testing::Message() << int(version.major) << "." << int(version.minor));
    test::KernelFixture fixture;
    fixture.machine.dos().SetVersion(version.major, version.minor);
    fixture.InstallResident();
    std::string found = "(no pop-up)";
    fixture.duringPopUp = [&found] {
      chooser::SetEnvLookupMode(chooser::kInterruptedProgramsEnvironment);
      found = std::string(chooser::ReadEnvironmentVariable("INPCB").view());
    };
    fixture.script.Type("set INPCB=Y\r").Tap(Key::kF10).Type("exit\r");
    fixture.machine.RunPrimaryShell(sim::CommandInterpreter, "/P");
    EXPECT_TRUE(fixture.script.Finished());
    EXPECT_EQ(fixture.popUps.size(), 1u);
    EXPECT_EQ(found, "Y");
  }
}

}  // namespace
