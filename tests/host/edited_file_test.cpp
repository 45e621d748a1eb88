// The configuration file that pvsetup edits on the host: found as the user named it,
// refused when it is no configuration file, and what would keep it from being saved
// known before editing starts.
#include "host/edited_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/host/child_process.h"
#include "tests/support/temp_directory.h"

namespace {

using test::TempDirectory;

std::string Refusal(const std::string& named) {
  auto found = host::FindEditedFile(named);
  const std::string* refusal = std::get_if<std::string>(&found);
  return refusal ? *refusal : "[found]";
}

host::EditedFile Found(const std::string& named) {
  auto found = host::FindEditedFile(named);
  EXPECT_TRUE(std::holds_alternative<host::EditedFile>(found)) << named << ": " << Refusal(named);
  return std::holds_alternative<host::EditedFile>(found) ? std::get<host::EditedFile>(found) : host::EditedFile{};
}

// Sets or clears the attribute that keeps everyone, root too, from changing a file.
bool SetImmutable(const std::string& path, bool on) {
  int file = open(path.c_str(), O_RDONLY);
  int flags = 0;
  bool done = file >= 0 && ioctl(file, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  done = done && ioctl(file, FS_IOC_SETFLAGS, &flags) == 0;
  if (file >= 0) close(file);
  return done;
}

class EditedFile : public testing::Test {
 protected:
  void SetUp() override { chmod(directory_.path().c_str(), 0777); }
  TempDirectory directory_;
};

TEST_F(EditedFile, FoundAsTheUserNamedIt) {
  std::filesystem::create_directories("bbs/chat");
  TempDirectory::Write("bbs/chat/palaver.cnf", "1\r\n");
  std::filesystem::create_symlink("bbs/chat/palaver.cnf", "link.cnf");
  std::filesystem::create_symlink("link.cnf", "link-to-link.cnf");
  std::filesystem::create_symlink("chat/palaver.cnf", "bbs/relative.cnf");
  std::filesystem::create_symlink("chat/new.cnf", "bbs/dangling.cnf");
  struct Case {
    std::string named, path;
    bool exists;
  };
  const Case cases[] = {
      {"bbs/chat/palaver.cnf", "bbs/chat/palaver.cnf", true},
      {"bbs/chat/PALAVER.CNF", "bbs/chat/palaver.cnf", true},  // as DOS matches names
      {"link.cnf", "./bbs/chat/palaver.cnf", true},
      {"link-to-link.cnf", "./bbs/chat/palaver.cnf", true},
      {"bbs/relative.cnf", "bbs/chat/palaver.cnf", true},  // a link's target is taken from the link's folder
      {"bbs/dangling.cnf", "bbs/chat/new.cnf", false},     // made where the link leads
      {"bbs/chat/new.cnf", "bbs/chat/new.cnf", false},
  };
  for (const Case& c : cases) {
    host::EditedFile file = Found(c.named);
    EXPECT_EQ(file.named, c.named);
    EXPECT_EQ(file.path, c.path) << c.named;
    EXPECT_EQ(file.contents, c.exists ? std::optional<std::string>("1\r\n") : std::nullopt) << c.named;
  }
}

TEST_F(EditedFile, WhatIsNoConfigurationFileIsRefusedWithoutBeingOpened) {
  std::filesystem::create_directory("folder");
  ASSERT_EQ(mkfifo("fifo", 0644), 0);  // opening it for reading would wait for a writer
  std::filesystem::create_symlink("loop", "loop");
  EXPECT_EQ(Refusal("folder"), "folder is a directory, not a configuration file");
  EXPECT_EQ(Refusal("fifo"), "fifo is a FIFO, not a configuration file");
  EXPECT_EQ(Refusal("loop"), "cannot read loop: Too many levels of symbolic links");
  if (mknod("null", S_IFCHR | 0666, makedev(1, 3)) == 0) {
    EXPECT_EQ(Refusal("null"), "null is a device, not a configuration file");
  }
}

TEST_F(EditedFile, AFileTheUserCannotReadIsRefusedRatherThanTakenAsDefaults) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can act as another user";
  TempDirectory::Write("palaver.cnf", "1\r\n");
  chmod("palaver.cnf", 0600);
  std::string refusal = test::InChild([] { return test::BecomeUser() ? Refusal("palaver.cnf") : "[not the user]"; });
  EXPECT_EQ(refusal, "cannot read palaver.cnf: Permission denied");
}

TEST_F(EditedFile, WhatWouldKeepASaveFromSucceedingIsKnownBeforehand) {
  TempDirectory::Write("palaver.cnf", "1\r\n");
  EXPECT_EQ(host::SaveObstacle(Found("palaver.cnf")), "");
  EXPECT_EQ(host::SaveObstacle(Found("new.cnf")), "");
  EXPECT_EQ(host::SaveObstacle(Found("no-such-folder/palaver.cnf")), "No such file or directory");
  if (geteuid() != 0) return;

  if (SetImmutable("palaver.cnf", true)) {
    EXPECT_EQ(host::SaveObstacle(Found("palaver.cnf")), "Operation not permitted");
    SetImmutable("palaver.cnf", false);
  }
  std::filesystem::create_directory("closed");
  chmod("closed", 0555);
  chmod("palaver.cnf", 0444);
  std::string asUser = test::InChild([] {
    if (!test::BecomeUser()) return std::string("[not the user]");
    return host::SaveObstacle(Found("palaver.cnf")) + "|" + host::SaveObstacle(Found("closed/new.cnf"));
  });
  EXPECT_EQ(asUser, "Permission denied|Permission denied");

  std::string readOnly = test::InChild([] {
    if (!test::MountTmpfs("mnt", "size=64k")) return std::string("[no mount]");
    TempDirectory::Write("mnt/palaver.cnf", "1\r\n");
    if (!test::MakeReadOnly("mnt")) return std::string("[no mount]");
    return host::SaveObstacle(Found("mnt/palaver.cnf")) + "|" + host::SaveObstacle(Found("mnt/new.cnf"));
  });
  if (readOnly != "[no mount]") {
    EXPECT_EQ(readOnly, "Read-only file system|Read-only file system");
  }
}

}  // namespace
