// The configuration editor itself, the real pvsetup program, in a real 80 × 25
// terminal: what a sysop sees and types, what the file holds afterwards, and the
// terminal given back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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
    Launch(path);
    ASSERT_TRUE(tmux_->WaitForText("(1) Edit Palaver configuration parameters.")) << tmux_->Screen();
  }
  // The home folder is the test's, for whatever the editor keeps there.
  void Launch(const std::string& path) {
    tmux_->Run("echo 'the shell was here'; " +
               Reporting("env LC_ALL=C.UTF-8 TERM=tmux-256color HOME=" + ShellQuoted(directory_.path().string()) + " " +
                         ShellQuoted(PVSETUP) + " " + ShellQuoted(path)));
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

// For terminals that keep F1 for their own help: Ctrl+F then 1, the digit as late as it
// comes; Esc then closes the help without waiting for a digit.
TEST_F(Pvsetup, CtrlFThenADigitIsAFunctionKey) {
  Start();
  Keys({"1"});
  ASSERT_TRUE(tmux_->WaitForText("Default chat screen type         : 1")) << tmux_->Screen();
  tmux_->SendKeys({"C-f"});
  std::this_thread::sleep_for(std::chrono::seconds(1));
  tmux_->SendKeys({"1"});
  ASSERT_TRUE(tmux_->WaitForText("Press ESC to exit help")) << tmux_->Screen();
  tmux_->SendKeys({"Escape"});
  ASSERT_TRUE(tmux_->WaitForNoText("Press ESC to exit help")) << tmux_->Screen();
  EXPECT_TRUE(tmux_->WaitForText("Default chat screen type         : 1")) << "the digit went to the help, not the field";
}

// A file edited on Linux, whose name begins with a dash: given after --, read line by
// line, and saved with CR LF once the user has been told.
TEST_F(Pvsetup, AFileWithUnixLineEndsIsToldOfThenReadAndSavedWithCrLf) {
  TempDirectory::Write("-unix.cnf", "3\n1\nUnix Sysop\n");
  tmux_->Run(Reporting("env LC_ALL=C.UTF-8 TERM=tmux-256color " + ShellQuoted(PVSETUP) + " -- -unix.cnf"));
  ASSERT_TRUE(tmux_->WaitForText("pvsetup: -unix.cnf has lines that end in LF alone; a save writes them with CR LF"))
      << tmux_->Screen();
  ASSERT_TRUE(tmux_->WaitForText("Press a key to go on, or Ctrl-C to stop.")) << tmux_->Screen();
  tmux_->SendKeys({"Space"});
  ASSERT_TRUE(tmux_->WaitForText("(1) Edit Palaver configuration parameters.")) << tmux_->Screen();
  Keys({"1"});
  ASSERT_TRUE(tmux_->WaitForText("Default chat screen type         : 3")) << tmux_->Screen();
  EXPECT_TRUE(tmux_->WaitForText("Name to display for Sysop        : Unix Sysop")) << tmux_->Screen();
  Keys({"Escape", "3"});
  ASSERT_TRUE(tmux_->WaitForText("Save configuration file (Y/N): Y")) << tmux_->Screen();
  tmux_->SendKeys({"Enter"});
  ASSERT_TRUE(tmux_->WaitForText("[exit 0]")) << tmux_->Screen();
  std::string file = TempDirectory::Read("-unix.cnf");
  EXPECT_TRUE(file.starts_with("3\r\n1\r\nUnix Sysop\r\n")) << file;
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), std::count(file.begin(), file.end(), '\r'));
}

TEST_F(Pvsetup, ALongPathLoadsEditsAndSaves) {
  std::string folder = (directory_.path() / "bulletin-board-with-a-long-name" / "chat-door-settings").string();
  std::filesystem::create_directories(folder);
  std::string path = folder + "/palaver-configuration.cnf";
  while (path.size() < 100) path.insert(path.size() - 4, "-");
  ASSERT_EQ(path.size(), 100u);
  TempDirectory::Write(path, "1\r\n1\r\nLong Path Sysop\r\n");
  Start(path);
  Keys({"1"});
  ASSERT_TRUE(tmux_->WaitForText("Name to display for Sysop        : Long Path Sysop")) << tmux_->Screen();
  Keys({"3", "Escape", "3"});
  ASSERT_TRUE(tmux_->WaitForText("Save configuration file (Y/N): Y")) << tmux_->Screen();
  tmux_->SendKeys({"Enter"});
  ASSERT_TRUE(tmux_->WaitForText("[exit 0]")) << tmux_->Screen();
  std::string file = TempDirectory::Read(path);
  EXPECT_TRUE(file.starts_with("3\r\n1\r\nLong Path Sysop\r\n")) << file;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

TEST_F(Pvsetup, ASaveThatCannotSucceedIsToldFirstAndTheSettingsAreKeptInARescueFile) {
  Launch("gone/palaver.cnf");
  ASSERT_TRUE(tmux_->WaitForText("pvsetup: gone/palaver.cnf cannot be saved: No such file or directory"))
      << tmux_->Screen();
  ASSERT_TRUE(tmux_->WaitForText("Press a key to go on (a save then makes a rescue file), or Ctrl-C to stop.")) << tmux_->Screen();
  tmux_->SendKeys({"Space"});
  ASSERT_TRUE(tmux_->WaitForText("(1) Edit Palaver configuration parameters.")) << tmux_->Screen();
  tmux_->SendKeys({"3"});
  ASSERT_TRUE(tmux_->WaitForText("Save configuration file (Y/N): Y")) << tmux_->Screen();
  tmux_->SendKeys({"Enter"});
  ASSERT_TRUE(tmux_->WaitForText("[exit 1]")) << tmux_->Screen();
  std::string rescue = (directory_.path() / "palaver.cnf.save").string();
  EXPECT_TRUE(tmux_->WaitForText("Error creating gone/palaver.cnf: No such file or directory"));
  EXPECT_TRUE(tmux_->WaitForText("The settings are kept in " + rescue)) << tmux_->Screen();
  EXPECT_TRUE(tmux_->WaitForText("[modes kept]"));
  EXPECT_TRUE(TempDirectory::Read(rescue).starts_with("1\r\n1\r\nSysop\r\n"));
}

TEST_F(Pvsetup, CtrlCAtTheWarningStopsBeforeTheEditorStarts) {
  Launch("gone/palaver.cnf");
  ASSERT_TRUE(tmux_->WaitForText("Press a key to go on (a save then makes a rescue file), or Ctrl-C to stop.")) << tmux_->Screen();
  tmux_->SendKeys({"C-c"});
  ASSERT_TRUE(tmux_->WaitForText("[exit 1]")) << tmux_->Screen();
  EXPECT_TRUE(tmux_->WaitForText("[modes kept]"));
  EXPECT_TRUE(tmux_->WaitForText("the shell was here"));
}

// What pvsetup prints and its exit status, run with `arguments` and no terminal, given
// ten seconds at most: a hang shows as exit 124.
std::string RunWithoutTerminal(const std::string& arguments) {
  std::string command = "timeout 10 " + ShellQuoted(PVSETUP) + " " + arguments + " </dev/null 2>&1; echo \"[exit $?]\"";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (size_t got = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
    pclose(pipe);
  }
  return output;
}

TEST(PvsetupCommandLine, OnePathOrAUsageMessageEndingItsLine) {
  TempDirectory directory;
  EXPECT_EQ(RunWithoutTerminal(""), "Usage: pvsetup [--] palaver.cnf\n[exit 2]\n");
  EXPECT_EQ(RunWithoutTerminal("a.cnf b.cnf"),
            "pvsetup: one configuration file at a time; put a name with blanks in quotes\n"
            "Usage: pvsetup [--] palaver.cnf\n[exit 2]\n");
  for (const char* option : {"--bogus", "-h", "-"}) {
    EXPECT_EQ(RunWithoutTerminal(option), "pvsetup: " + std::string(option) +
                                              " is not an option; give a file whose name begins with - after --\n"
                                              "Usage: pvsetup [--] palaver.cnf\n[exit 2]\n");
    EXPECT_FALSE(std::filesystem::exists(option)) << "no file of that name is made";
  }
  EXPECT_TRUE(RunWithoutTerminal("palaver.cnf --help").starts_with("Usage: pvsetup [--] PATH\n"));
}

TEST(PvsetupCommandLine, NoConfigurationFileIsRefusedAtOnce) {
  TempDirectory directory;
  std::filesystem::create_directory("folder");
  ASSERT_EQ(mkfifo("fifo", 0644), 0);
  EXPECT_EQ(RunWithoutTerminal("folder"), "pvsetup: folder is a directory, not a configuration file\n[exit 1]\n");
  EXPECT_EQ(RunWithoutTerminal("fifo"), "pvsetup: fifo is a FIFO, not a configuration file\n[exit 1]\n");
  if (mknod("null", S_IFCHR | 0666, makedev(1, 3)) == 0) {
    EXPECT_EQ(RunWithoutTerminal("null"), "pvsetup: null is a device, not a configuration file\n[exit 1]\n");
    struct stat info;
    EXPECT_TRUE(stat("null", &info) == 0 && S_ISCHR(info.st_mode)) << "the device is still a device";
  }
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
