// The configuration file handed to the simulated PC on a drive of its own and saved
// back to the user's file: the program loads and saves as it does on DOS, and the host's
// file gets the new contents, keeping its name, its links and what it was.
#include "host/config_on_drive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "config/config_file.h"
#include "pc/dos.h"
#include "pc/sim/machine/machine.h"
#include "tests/support/temp_directory.h"

namespace {

using test::TempDirectory;

const std::string kOldFile = "1\r\n1\r\nOld Sysop\r\n";

TEST(DosShortName, AsDosShowsAHostName) {
  struct Case {
    const char* host;
    const char* dos;
  };
  const Case cases[] = {
      {"palaver.cnf", "PALAVER.CNF"},    {"Palaver.Cnf", "PALAVER.CNF"},       {"palaver", "PALAVER"},
      {"palaver.conf", "PALAVE~1.CON"},
      {"my palaver.conf", "MYPALA~1.CON"}, {"chat-settings.cnf", "CHAT-S~1.CNF"}, {"palaver.cnf.bak", "PALAVE~1.BAK"},
      {".palaver", "PALAVE~1"},          {"\xC3\xBC.cnf", "CONFIG~1.CNF"},
  };
  for (const Case& c : cases) EXPECT_EQ(host::DosShortName(c.host), c.dos) << c.host;
}

class ConfigOnDrive : public testing::Test {
 protected:
  // pvsetup's run in short: the file found and handed to DOS, the program loading it
  // and (if told to) saving it with a new Sysop name, and the host saving it back.
  int Edit(const std::string& named, bool save = true, const std::function<void()>& meanwhile = {}) {
    auto found = host::FindEditedFile(named);
    EXPECT_TRUE(std::holds_alternative<host::EditedFile>(found)) << named;
    const auto& file = std::get<host::EditedFile>(found);
    sim::Machine machine;
    std::string dosPath = host::HandToDos(machine, file);
    int exitCode = machine.Run([&] {
      DefaultsFilled filled;
      LoadConfig(dosPath, loaded, filled);
      ChatConfig changed = loaded;
      changed.sysopName = ConfigText("Night Owl");
      if (save && !SaveConfig(dosPath, changed)) dos::Exit(1);
    });
    if (meanwhile) meanwhile();
    testing::internal::CaptureStderr();
    int ended = host::SaveBack(machine, file, exitCode);
    told = testing::internal::GetCapturedStderr();
    return ended;
  }

  static std::string SysopIn(const std::string& path) {
    std::string file = TempDirectory::Read(path);
    size_t start = file.find("\r\n", file.find("\r\n") + 2) + 2;
    return file.substr(start, file.find("\r\n", start) - start);
  }

  TempDirectory directory_;
  ChatConfig loaded;
  std::string told;
};

TEST_F(ConfigOnDrive, ThroughASymbolicLinkTheFileItLeadsToIsSavedAndTheLinkStays) {
  std::filesystem::create_directory("bbs");
  TempDirectory::Write("bbs/palaver.cnf", kOldFile);
  std::filesystem::create_symlink("bbs/palaver.cnf", "palaver.cnf");
  EXPECT_EQ(Edit("palaver.cnf"), 0);
  EXPECT_EQ(loaded.sysopName, "Old Sysop");
  EXPECT_TRUE(std::filesystem::is_symlink("palaver.cnf"));
  EXPECT_EQ(SysopIn("bbs/palaver.cnf"), "Night Owl");
  EXPECT_EQ(told, "");
}

TEST_F(ConfigOnDrive, TheNameKeepsItsCase) {
  TempDirectory::Write("palaver.cnf", kOldFile);
  EXPECT_EQ(Edit("PALAVER.CNF"), 0);
  EXPECT_EQ(loaded.sysopName, "Old Sysop");
  EXPECT_EQ(SysopIn("palaver.cnf"), "Night Owl");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"palaver.cnf"});
}

TEST_F(ConfigOnDrive, ANewFileIsMadeOnlyWhenSaved) {
  EXPECT_EQ(Edit("palaver.cnf", false), 0);
  EXPECT_FALSE(std::filesystem::exists("palaver.cnf"));
  EXPECT_EQ(Edit("palaver.cnf"), 0);
  EXPECT_EQ(SysopIn("palaver.cnf"), "Night Owl");
}

TEST_F(ConfigOnDrive, AFileLeftAsItWasIsNotWritten) {
  TempDirectory::Write("palaver.cnf", kOldFile);
  struct stat before;
  stat("palaver.cnf", &before);
  EXPECT_EQ(Edit("palaver.cnf", false), 0);
  struct stat after;
  stat("palaver.cnf", &after);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(TempDirectory::Read("palaver.cnf"), kOldFile);
}

// A file edited on Linux: read line by line, saved with CR LF, left as it was unless saved.
TEST_F(ConfigOnDrive, LinesThatEndInLineFeedAloneAreReadAndSavedWithCrLf) {
  const std::string unix = "3\n1\nUnix Sysop\n";
  TempDirectory::Write("palaver.cnf", unix);
  EXPECT_TRUE(host::HasUnixLineEnds(std::get<host::EditedFile>(host::FindEditedFile("palaver.cnf"))));
  EXPECT_EQ(Edit("palaver.cnf", false), 0);
  EXPECT_EQ(loaded.screenType, 3);
  EXPECT_EQ(loaded.sysopName, "Unix Sysop");
  EXPECT_EQ(TempDirectory::Read("palaver.cnf"), unix) << "not saved, not touched";
  EXPECT_EQ(Edit("palaver.cnf"), 0);
  std::string saved = TempDirectory::Read("palaver.cnf");
  EXPECT_TRUE(saved.starts_with("3\r\n1\r\nNight Owl\r\n")) << saved;
  EXPECT_FALSE(host::HasUnixLineEnds(std::get<host::EditedFile>(host::FindEditedFile("palaver.cnf"))));
  TempDirectory::Write("dos.cnf", kOldFile);
  EXPECT_FALSE(host::HasUnixLineEnds(std::get<host::EditedFile>(host::FindEditedFile("dos.cnf"))));
}

TEST_F(ConfigOnDrive, ASaveThatFailsKeepsTheSettingsInARescueFileAndSaysWhere) {
  std::filesystem::create_directories("bbs");
  std::filesystem::create_directories("home");
  std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", (directory_.path() / "home").c_str(), 1);
  TempDirectory::Write("bbs/palaver.cnf", kOldFile);
  // The folder goes while the sysop edits.
  EXPECT_EQ(Edit("bbs/palaver.cnf", true, [] { std::filesystem::remove_all("bbs"); }), 1);
  setenv("HOME", home.c_str(), 1);
  std::string rescue = (directory_.path() / "home" / "palaver.cnf.save").string();
  EXPECT_EQ(told, "Error creating bbs/palaver.cnf: No such file or directory\nThe settings are kept in " + rescue + "\n");
  EXPECT_EQ(SysopIn(rescue), "Night Owl");
  struct stat info;
  stat(rescue.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "settings may be private";
}

}  // namespace
