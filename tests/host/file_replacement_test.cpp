// Saving a file on the host, on real files: what the user had stays what it was, and
// the name holds a complete file whatever happens during the save.
#include "host/file_replacement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/host/child_process.h"
#include "tests/support/temp_directory.h"

namespace {

using test::TempDirectory;

const std::string kOld = std::string(3000, 'o') + "\r\n";
const std::string kNew = std::string(1000, 'n') + "\r\n";

struct stat StatOf(const std::string& path) {
  struct stat info {};
  lstat(path.c_str(), &info);
  return info;
}

std::set<std::string> Names(const std::string& folder = ".") {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

std::string Attribute(const std::string& path, const char* name) {
  char value[64];
  ssize_t length = lgetxattr(path.c_str(), name, value, sizeof value);
  return length < 0 ? "" : std::string(value, static_cast<size_t>(length));
}

class FileReplacement : public testing::Test {
 protected:
  // The ordinary user may come in too.
  void SetUp() override { chmod(directory_.path().c_str(), 0777); }

  static void SkipUnlessRoot() {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give files away and act as another user";
  }

  TempDirectory directory_;
};

TEST_F(FileReplacement, ANewFileIsMadeAsAnyNewFile) {
  mode_t umaskNow = umask(022);
  EXPECT_EQ(host::ReplaceFile("palaver.cnf", kNew), "");
  umask(umaskNow);
  EXPECT_EQ(TempDirectory::Read("palaver.cnf"), kNew);
  EXPECT_EQ(StatOf("palaver.cnf").st_mode & 07777, 0644u);
  EXPECT_EQ(Names(), std::set<std::string>{"palaver.cnf"});
}

TEST_F(FileReplacement, ModeOwnerAndAttributesStay) {
  SkipUnlessRoot();
  struct Case {
    mode_t mode;
    uid_t owner;
    gid_t group;
  };
  for (const Case& c : {Case{0600, test::kUser, test::kUserGroup}, Case{0444, 0, 0}, Case{0640, 0, test::kUserGroup}}) {
    SCOPED_TRACE(testing::Message() << std::oct << c.mode << std::dec << " " << c.owner << ":" << c.group);
    TempDirectory::Write("palaver.cnf", kOld);
    ASSERT_EQ(chown("palaver.cnf", c.owner, c.group), 0);
    ASSERT_EQ(chmod("palaver.cnf", c.mode), 0);
    bool attributes = setxattr("palaver.cnf", "user.origin", "bbs", 3, 0) == 0;
    ino_t oldInode = StatOf("palaver.cnf").st_ino;

    EXPECT_EQ(host::ReplaceFile("palaver.cnf", kNew), "");
    EXPECT_EQ(TempDirectory::Read("palaver.cnf"), kNew);
    struct stat now = StatOf("palaver.cnf");
    EXPECT_EQ(now.st_mode & 07777, c.mode);
    EXPECT_EQ(now.st_uid, c.owner);
    EXPECT_EQ(now.st_gid, c.group);
    if (attributes) {
      EXPECT_EQ(Attribute("palaver.cnf", "user.origin"), "bbs");
    }
    EXPECT_NE(now.st_ino, oldInode) << "a new file took the old one's place";
    EXPECT_EQ(Names(), std::set<std::string>{"palaver.cnf"});
    std::filesystem::remove("palaver.cnf");
  }
}

TEST_F(FileReplacement, AHardLinkedFileIsWrittenInPlaceForAllItsNames) {
  TempDirectory::Write("palaver.cnf", kOld);
  ASSERT_EQ(link("palaver.cnf", "chat.cnf"), 0);
  EXPECT_EQ(host::ReplaceFile("palaver.cnf", kNew), "");
  EXPECT_EQ(TempDirectory::Read("palaver.cnf"), kNew);
  EXPECT_EQ(TempDirectory::Read("chat.cnf"), kNew);
  EXPECT_EQ(StatOf("palaver.cnf").st_ino, StatOf("chat.cnf").st_ino);
  EXPECT_EQ(Names(), (std::set<std::string>{"chat.cnf", "palaver.cnf"})) << "the copy of the old contents is gone";
}

TEST_F(FileReplacement, WhatIsNotARegularFileIsLeftAlone) {
  std::filesystem::create_directory("folder.cnf");
  ASSERT_EQ(mkfifo("fifo.cnf", 0644), 0);
  std::vector<std::string> paths = {"folder.cnf", "fifo.cnf"};
  if (mknod("null.cnf", S_IFCHR | 0666, makedev(1, 3)) == 0) paths.push_back("null.cnf");
  for (const std::string& path : paths) {
    mode_t kind = StatOf(path).st_mode & S_IFMT;
    EXPECT_EQ(host::ReplaceFile(path, kNew), "not a regular file") << path;
    EXPECT_EQ(StatOf(path).st_mode & S_IFMT, kind) << path;
  }
}

TEST_F(FileReplacement, AsAnOrdinaryUser) {
  SkipUnlessRoot();
  struct Case {
    const char* what;
    mode_t folderMode;
    bool fileThere;
    uid_t fileOwner;
    mode_t fileMode;
    std::string failure;
  };
  const Case cases[] = {
      {"a writable file in a read-only folder", 0555, true, test::kUser, 0644, ""},
      {"a read-only file of one's own", 0777, true, test::kUser, 0444, "Permission denied"},
      {"another's file open to one's group", 0777, true, 0, 0664, ""},
      {"no file, in a read-only folder", 0555, false, 0, 0, "Permission denied"},
  };
  std::filesystem::create_directory("home");
  chmod("home", 0777);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::create_directory("bbs");
    if (c.fileThere) {
      TempDirectory::Write("bbs/palaver.cnf", kOld);
      ASSERT_EQ(chown("bbs/palaver.cnf", c.fileOwner, test::kUserGroup), 0);
      ASSERT_EQ(chmod("bbs/palaver.cnf", c.fileMode), 0);
    }
    ASSERT_EQ(chmod("bbs", c.folderMode), 0);
    struct stat before = StatOf("bbs/palaver.cnf");

    std::string failure = test::InChild([] {
      if (!test::BecomeUser()) return std::string("[not the user]");
      setenv("HOME", "home", 1);
      return host::ReplaceFile("bbs/palaver.cnf", kNew);
    });
    EXPECT_EQ(failure, c.failure);
    if (c.fileThere) {
      EXPECT_EQ(TempDirectory::Read("bbs/palaver.cnf"), c.failure.empty() ? kNew : kOld);
      struct stat after = StatOf("bbs/palaver.cnf");
      EXPECT_EQ(after.st_uid, before.st_uid);
      EXPECT_EQ(after.st_mode, before.st_mode);
    }
    EXPECT_TRUE(Names("home").empty()) << "no copy of the old contents left behind";
    chmod("bbs", 0755);
    std::filesystem::remove_all("bbs");
  }
}

TEST_F(FileReplacement, AReadOnlyFileSystemIsToldAndTheFileStays) {
  SkipUnlessRoot();
  std::string outcome = test::InChild([] {
    if (!test::MountTmpfs("mnt", "size=64k")) return std::string("[no mount]");
    TempDirectory::Write("mnt/palaver.cnf", kOld);
    if (!test::MakeReadOnly("mnt")) return std::string("[no mount]");
    return host::ReplaceFile("mnt/palaver.cnf", kNew) + "|" + (TempDirectory::Read("mnt/palaver.cnf") == kOld ? "old" : "changed");
  });
  if (outcome == "[no mount]") GTEST_SKIP() << "this machine lets no test mount a file system";
  EXPECT_EQ(outcome, "Read-only file system|old");
}

TEST_F(FileReplacement, AFileSystemFullMidwayKeepsTheOldFile) {
  SkipUnlessRoot();
  std::string outcome = test::InChild([] {
    if (!test::MountTmpfs("mnt", "size=64k")) return std::string("[no mount]");
    TempDirectory::Write("mnt/palaver.cnf", "old\r\n");
    // Everything taken, then one page given back: the new file gets its first page
    // and no more.
    int filler = open("mnt/filler", O_WRONLY | O_CREAT, 0644);
    std::string block(4096, 'f');
    off_t size = 0;
    while (write(filler, block.data(), block.size()) == static_cast<ssize_t>(block.size())) size += 4096;
    if (ftruncate(filler, size - 4096) != 0) return std::string("[no room made]");
    close(filler);
    std::string failure = host::ReplaceFile("mnt/palaver.cnf", std::string(6000, 'n'));
    std::string names;
    for (const std::string& name : Names("mnt")) names += name + " ";
    return failure + "|" + TempDirectory::Read("mnt/palaver.cnf") + "|" + names;
  });
  if (outcome == "[no mount]") GTEST_SKIP() << "this machine lets no test mount a file system";
  EXPECT_EQ(outcome, "No space left on device|old\r\n|filler palaver.cnf ");
}

TEST_F(FileReplacement, KilledAtAnySystemCallTheNameHoldsACompleteFile) {
  int probe = open(".", O_TMPFILE | O_WRONLY, 0600);
  bool unnamedNewFiles = probe >= 0;
  if (probe >= 0) close(probe);

  for (bool hardLinked : {false, true}) {
    SCOPED_TRACE(hardLinked ? "written in place" : "replaced by a rename");
    int calls = 0, leftBehind = 0;
    for (int n = 1;; ++n) {
      for (const std::string& name : Names()) std::filesystem::remove(name);
      TempDirectory::Write("palaver.cnf", kOld);
      if (hardLinked) {
        ASSERT_EQ(link("palaver.cnf", "chat.cnf"), 0);
      }
      if (!test::KilledAtSystemCall(n, [] { host::ReplaceFile("palaver.cnf", kNew); })) break;
      calls = n;
      std::string now = TempDirectory::Read("palaver.cnf");
      if (now != kOld && now != kNew) {
        ASSERT_TRUE(hardLinked) << "killed at call " << n << ": " << now.size() << " bytes";
        EXPECT_EQ(TempDirectory::Read("palaver.cnf.old"), kOld) << "killed at call " << n << " while writing in place";
      }
      for (const std::string& name : Names())
        if (name.starts_with(".palaver.cnf.")) ++leftBehind;
    }
    EXPECT_GT(calls, 5) << "the save was killed at each of its calls";
    EXPECT_EQ(TempDirectory::Read("palaver.cnf"), kNew) << "and saved when left alone";
    if (unnamedNewFiles && !hardLinked) {
      EXPECT_LE(leftBehind, 1) << "a new file has a name only just before its rename";
    }
  }
}

TEST_F(FileReplacement, TwoSavesAtOnceLoseNothingAndLeaveNothingBehind) {
  const std::string kFirst = std::string(2000, 'a') + "\r\n", kSecond = std::string(500, 'b') + "\r\n";
  for (bool hardLinked : {false, true}) {
    SCOPED_TRACE(hardLinked ? "written in place" : "replaced by a rename");
    for (const std::string& name : Names()) std::filesystem::remove(name);
    TempDirectory::Write("palaver.cnf", kOld);
    if (hardLinked) {
      ASSERT_EQ(link("palaver.cnf", "chat.cnf"), 0);
    }
    pid_t savers[2];
    for (int i = 0; i < 2; ++i) {
      const std::string& mine = i == 0 ? kFirst : kSecond;
      savers[i] = fork();
      if (savers[i] == 0) {
        for (int save = 0; save < 200; ++save)
          if (!host::ReplaceFile("palaver.cnf", mine).empty()) _exit(1);
        _exit(0);
      }
    }
    int running = 2, reads = 0;
    while (running > 0) {
      for (pid_t& saver : savers) {
        int status;
        if (saver > 0 && waitpid(saver, &status, WNOHANG) == saver) {
          EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every save succeeded";
          saver = 0;
          --running;
        }
      }
      // A reader meanwhile finds one whole file or another (in place, only the lock's
      // holders are kept apart).
      std::string now = TempDirectory::Read("palaver.cnf");
      if (!hardLinked) {
        EXPECT_TRUE(now == kOld || now == kFirst || now == kSecond) << now.size() << " bytes";
      }
      ++reads;
    }
    std::string last = TempDirectory::Read("palaver.cnf");
    EXPECT_TRUE(last == kFirst || last == kSecond);
    std::set<std::string> expected{"palaver.cnf"};
    if (hardLinked) expected.insert("chat.cnf");
    EXPECT_EQ(Names(), expected);
    EXPECT_GT(reads, 0);
  }
}

}  // namespace
