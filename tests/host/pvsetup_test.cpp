// The configuration editor itself, the real pvsetup program, in a real 80 × 25
// terminal: what a sysop sees and types, what the file holds afterwards, and the
// terminal given back.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/tmux_session.h"
#include "tests/support/temp_directory.h"

namespace test {
namespace {

class Pvsetup : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    std::filesystem::copy_file(PV_HELP_FILE, directory_.path() / "PVSETUP.HLP");
    tmux_.emplace();
  }

  // Starts the editor on `path` below a line of the shell's, and waits for its menu.
  void Start(const std::string& path = "palaver.cnf") {
    tmux_->Run("echo 'the shell was here'; " +
               Reporting("env LC_ALL=C.UTF-8 TERM=tmux-256color " + ShellQuoted(PVSETUP) + " " + ShellQuoted(path)));
    ASSERT_TRUE(tmux_->WaitForText("(1) Edit Palaver configuration parameters.")) << tmux_->Screen();
  }

  std::string Row(int row) const {
    std::vector<std::string> rows = tmux_->Rows();
    return row <= static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row - 1)] : "";
  }

  // Keys one at a time, each once the editor has shown what the one before did.
  void Keys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
      std::string before = tmux_->Screen();
      tmux_->SendKeys({key});
      tmux_->WaitFor([&](const std::string& screen) { return screen != before; });
    }
  }

  TempDirectory directory_;
  std::optional<TmuxSession> tmux_;
};

TEST_F(Pvsetup, MenuInItsBoxThenEndWithoutSaving) {
  Start();
  std::string border;
  for (int i = 0; i < 78; ++i) border += "─";
  EXPECT_EQ(Row(1), "┌" + border + "┐");
  EXPECT_EQ(Row(25), "└" + border + "┘");
  EXPECT_NE(Row(12).find("│               ╓────"), std::string::npos);
  EXPECT_NE(Row(14).find("║   (1) Edit Palaver configuration parameters.   ║"), std::string::npos);
  EXPECT_NE(Row(16).find("║   (3) End Palaver configuration session.       ║"), std::string::npos);
  EXPECT_NE(Row(18).find("Select number or use arrows ↑↓"), std::string::npos);
  EXPECT_NE(Row(19).find("╙────"), std::string::npos);

  tmux_->SendKeys({"3"});
  ASSERT_TRUE(tmux_->WaitForText("Save configuration file (Y/N): Y")) << tmux_->Screen();
  tmux_->SendKeys({"N", "Enter"});
  ASSERT_TRUE(tmux_->WaitForText("[exit 0]")) << tmux_->Screen();
  EXPECT_TRUE(tmux_->WaitForText("[modes kept]"));
  EXPECT_TRUE(tmux_->WaitForText("the shell was here")) << "the screen from before the start is back";
  EXPECT_FALSE(std::filesystem::exists(directory_.path() / "palaver.cnf"));
}

TEST_F(Pvsetup, TypicalRunSavesTheNewValues) {
  Start();
  Keys({"1"});
  ASSERT_TRUE(tmux_->WaitForText("Default chat screen type         : 1")) << tmux_->Screen();
  Keys({"2", "Down", "Down", "Down", "Down", "5", "F2"});
  ASSERT_TRUE(tmux_->WaitForText("Hello, Sysop here...")) << tmux_->Screen();
  Keys({"Space"});
  ASSERT_TRUE(tmux_->WaitForText("Color to use for chat text       : 5")) << tmux_->Screen();
  Keys({"Escape", "3"});
  ASSERT_TRUE(tmux_->WaitForText("Save configuration file (Y/N): Y")) << tmux_->Screen();
  tmux_->SendKeys({"Enter"});
  ASSERT_TRUE(tmux_->WaitForText("[exit 0]")) << tmux_->Screen();
  EXPECT_TRUE(tmux_->WaitForText("[modes kept]"));

  std::string file = TempDirectory::Read("palaver.cnf");
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = file.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(file.substr(start, end - start));
  ASSERT_EQ(lines.size(), 59u) << file;
  EXPECT_EQ(lines[0], "2");
  EXPECT_EQ(lines[49], "5");
  EXPECT_EQ(lines[2], "Sysop");
}

TEST_F(Pvsetup, AFailedSaveIsReportedAfterTheTerminalIsBackWithAnErrorCode) {
  Start("no-such-directory/palaver.cnf");
  tmux_->SendKeys({"3"});
  ASSERT_TRUE(tmux_->WaitForText("Save configuration file (Y/N): Y")) << tmux_->Screen();
  tmux_->SendKeys({"Enter"});
  ASSERT_TRUE(tmux_->WaitForText("[exit 1]")) << tmux_->Screen();
  EXPECT_TRUE(tmux_->WaitForText("Error creating no-such-directory/palaver.cnf"));
  EXPECT_TRUE(tmux_->WaitForText("[modes kept]"));
}

TEST_F(Pvsetup, PagingSoundEightRunsTheBatchFileThroughThePcsOwnInterpreter) {
  TempDirectory::Write("SOUND.BAT", "ECHO Ring from the batch file\r\n");
  tmux_->Run("unset COMSPEC; " + Reporting("env LC_ALL=C.UTF-8 TERM=tmux-256color " + ShellQuoted(PVSETUP) + " palaver.cnf"));
  ASSERT_TRUE(tmux_->WaitForText("(1) Edit Palaver configuration parameters.")) << tmux_->Screen();
  Keys({"1", "Down", "8"});
  ASSERT_TRUE(tmux_->WaitForText("Sound made when Sysop is paged   : 8")) << tmux_->Screen();
  tmux_->SendKeys({"F2"});  // the page comes back as it was: nothing to wait for on the screen
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Keys({"Escape", "3"});
  ASSERT_TRUE(tmux_->WaitForText("Save configuration file (Y/N): Y")) << tmux_->Screen();
  tmux_->SendKeys({"N", "Enter"});
  ASSERT_TRUE(tmux_->WaitForText("[exit 0]")) << tmux_->Screen();
  // What the batch file wrote to standard output, shown once the terminal is back.
  EXPECT_NE(tmux_->Screen().find("Ring from the batch file"), std::string::npos) << tmux_->Screen();
}

TEST_F(Pvsetup, KeysTypedWhileTheTerminalIsTooSmallWaitUntilItIsLargeEnough) {
  Start();
  tmux_->Resize(70, 20);
  ASSERT_TRUE(tmux_->WaitForText("The terminal is 70 × 20")) << tmux_->Screen();
  // The end, and Y to the save question: unseen, they must not save and end.
  for (const char* key : {"Escape", "Enter"}) {
    tmux_->SendKeys({key});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // past the escape delay: Esc, not Alt+Enter
  }
  EXPECT_NE(tmux_->Screen().find("The terminal is 70 × 20"), std::string::npos) << tmux_->Screen();
  EXPECT_FALSE(std::filesystem::exists(directory_.path() / "palaver.cnf"));

  tmux_->Resize(80, 25);
  ASSERT_TRUE(tmux_->WaitForText("[exit 0]")) << tmux_->Screen();
  EXPECT_TRUE(std::filesystem::exists(directory_.path() / "palaver.cnf"));
}

}  // namespace
}  // namespace test
