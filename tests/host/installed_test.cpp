// pvsetup as a user installs it: cmake --install into a prefix of the test's own, then
// the installed program run from another folder, and the Debian package of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/host/tmux_session.h"
#include "tests/support/temp_directory.h"

namespace test {
namespace {

namespace fs = std::filesystem;

class Installed : public testing::Test {
 protected:
  void SetUp() override {
    prefix_ = fs::temp_directory_path() / ("pv-prefix-" + std::to_string(getpid()));
    Output({"cmake", "--install", PV_BUILD_DIR, "--prefix", prefix_.string()});
    ASSERT_TRUE(fs::exists(Program())) << "cmake --install did not put pvsetup in bin/";
  }
  void TearDown() override { fs::remove_all(prefix_); }

  std::string Program() const { return (prefix_ / "bin" / "pvsetup").string(); }

  // The installed pvsetup in a terminal, from the current folder (the test's own, with
  // no help file unless the test puts one there), on page 1 with its help window open.
  std::string HelpOnPageOne() {
    TmuxSession tmux;
    tmux.Run("env LC_ALL=C.UTF-8 TERM=tmux-256color " + ShellQuoted(Program()) + " palaver.cnf");
    EXPECT_TRUE(tmux.WaitForText("(1) Edit Palaver configuration parameters.")) << tmux.Screen();
    tmux.SendKeys({"1"});
    EXPECT_TRUE(tmux.WaitForText("Default chat screen type         : 1")) << tmux.Screen();
    tmux.SendKeys({"F1"});
    EXPECT_TRUE(tmux.WaitForText("Press ESC to exit help")) << tmux.Screen();
    return tmux.Screen();
  }

  TempDirectory folder_;
  fs::path prefix_;
};

TEST_F(Installed, TheProgramsTheHelpFileAndTheManualPagesAreInPlace) {
  EXPECT_TRUE(fs::exists(prefix_ / "share" / "palaver-setup" / "PVSETUP.HLP"));
  for (const char* program : {"pvsetup", "pcdos"}) {
    SCOPED_TRACE(program);
    EXPECT_TRUE(fs::exists(prefix_ / "share" / "man" / "man1" / (std::string(program) + ".1.gz")));
    EXPECT_EQ(Output({(prefix_ / "bin" / program).string(), "--version"}),
              std::string(program) + " (Palaver set-up) 2.1.0\n");
  }
}

TEST_F(Installed, HelpAndVersionAnswerAsLinuxProgramsDo) {
  std::string help = Output({Program(), "--help"});
  EXPECT_TRUE(help.starts_with("Usage: pvsetup [--] PATH\n")) << help;
  EXPECT_NE(help.find("  --version  show the version and end\n"), std::string::npos) << help;
  EXPECT_NE(help.find((prefix_ / "share" / "palaver-setup" / "PVSETUP.HLP").string()), std::string::npos) << help;
  EXPECT_EQ(Output({Program(), "--version"}), "pvsetup (Palaver set-up) 2.1.0\n");
}

TEST_F(Installed, FromAnotherFolderF1ShowsTheInstalledHelp) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  std::string screen = HelpOnPageOne();
  EXPECT_NE(screen.find("Default chat screen type"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Values: 1 to 4"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("was not found"), std::string::npos) << screen;
}

TEST_F(Installed, AHelpFileInTheCurrentFolderComesFirst) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  TempDirectory::Write("pvsetup.hlp", std::string("\x14\x00", 2));  // version 20
  std::string screen = HelpOnPageOne();
  EXPECT_NE(screen.find("Wrong version of PVSETUP.HLP!"), std::string::npos) << screen;
}

TEST(Package, TheDebianPackageHoldsWhatTheInstallPutsInPlace) {
  TempDirectory folder;
  Output({"cpack", "--config", std::string(PV_BUILD_DIR) + "/CPackConfig.cmake", "-G", "DEB", "-B", folder.path().string()});
  fs::path package = folder.path() / "palaver-setup_2.1.0_amd64.deb";
  ASSERT_TRUE(fs::exists(package)) << "cpack made no package";
  std::string contents = Output({"dpkg-deb", "--contents", package.string()});
  for (const char* file : {"./usr/bin/pvsetup", "./usr/bin/pcdos", "./usr/share/palaver-setup/PVSETUP.HLP",
                           "./usr/share/man/man1/pvsetup.1.gz", "./usr/share/man/man1/pcdos.1.gz",
                           "./usr/share/doc/palaver-setup/copyright", "./usr/share/doc/palaver-setup/changelog.gz"})
    EXPECT_NE(contents.find(file), std::string::npos) << file << "\n" << contents;
  EXPECT_NE(Output({"dpkg-deb", "--field", package.string(), "Depends"}).find("libtinfo6"), std::string::npos);

  // As Debian checks a package: no error, no warning.
  if (Output({"sh", "-c", "command -v lintian || true"}).empty()) GTEST_SKIP() << "lintian is not installed";
  std::string findings = Output({"lintian", "--no-tag-display-limit", package.string()});
  for (size_t line = 0; line < findings.size(); line = findings.find('\n', line) + 1) {
    EXPECT_FALSE(findings.compare(line, 2, "E:") == 0 || findings.compare(line, 2, "W:") == 0) << findings;
    if (findings.find('\n', line) == std::string::npos) break;
  }
}

}  // namespace
}  // namespace test
