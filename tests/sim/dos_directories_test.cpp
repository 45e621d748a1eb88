// DOS's directory services over a host folder that is drive C:: what find first and
// next report, and a drive whose root no name leads out of.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/pc.h"
#include "pc/sim/dos/dos.h"
#include "pc/sim/machine/machine.h"
#include "tests/support/temp_directory.h"

namespace {

using test::TempDirectory;

struct Found {
  std::string name;
  uint8_t attributes;
  uint32_t size;
};

// Calls a DOS function with a name at DS:DX (and a buffer at ES:DI); the registers after.
pc::Regs CallWithName(uint16_t ax, std::string_view name, uint16_t cx = 0) {
  std::string text = std::string(name) + '\0';
  pc::FarPtr area = pc::TransferArea();
  pc::WriteFar(area, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  pc::Regs regs;
  regs.ax = ax;
  regs.cx = cx;
  regs.ds = regs.es = area.segment;
  regs.dx = regs.si = area.offset;
  regs.di = static_cast<uint16_t>(area.offset + 512);
  pc::intr(0x21, regs);
  return regs;
}

std::string TextAt(pc::FarPtr at) {
  std::string text;
  for (uint8_t c; (c = pc::PeekByte(at)) != 0; at = at.Plus(1)) text.push_back(static_cast<char>(c));
  return text;
}

std::vector<Found> Search(std::string_view pattern, uint8_t attributes) {
  std::vector<Found> found;
  pc::FarPtr dta = dos::GetDiskTransferAddress();
  for (pc::Regs regs = CallWithName(0x4E00, pattern, attributes); !regs.Carry(); pc::intr(0x21, regs)) {
    found.push_back({TextAt(dta.Plus(0x1E)), pc::PeekByte(dta.Plus(0x15)),
                     pc::PeekWord(dta.Plus(0x1A)) | uint32_t{pc::PeekWord(dta.Plus(0x1C))} << 16});
    regs = {};
    regs.ax = 0x4F00;
  }
  return found;
}

std::vector<std::string> Names(const std::vector<Found>& found) {
  std::vector<std::string> names;
  for (const Found& f : found) names.push_back(f.name);
  return names;
}

// The test's own folder, the current one, as the root of drive C:.
struct DosDirectoriesTest : testing::Test {
  TempDirectory directory;
  sim::Machine machine;

  DosDirectoriesTest() { machine.dos().driveC() = sim::HostFolderDrive(directory.path().string()); }
};

TEST_F(DosDirectoriesTest, FindFirstAndNextReportFilesAndTheDirectoriesAskedFor) {
  TempDirectory::Write("b.txt", "hello");
  TempDirectory::Write("A.BAT", "");
  TempDirectory::Write("Long name.txt", "");
  std::filesystem::create_directory("Dir");
  chmod("b.txt", 0444);

  std::vector<Found> files = Search("*.*", 0);
  ASSERT_EQ(Names(files), (std::vector<std::string>{"A.BAT", "B.TXT", "COMMAND.COM", "LONGNA~1.TXT"}));
  EXPECT_EQ(files[1].size, 5u);
  EXPECT_EQ(files[1].attributes, 0x21) << "archive, read-only";
  EXPECT_EQ(files[0].attributes, 0x20);
  EXPECT_EQ(Names(Search("*.*", 0x10)), (std::vector<std::string>{"A.BAT", "B.TXT", "COMMAND.COM", "DIR", "LONGNA~1.TXT"}));
  EXPECT_EQ(Names(Search("?.T*", 0x10)), std::vector<std::string>{"B.TXT"});
  EXPECT_EQ(Names(Search("*", 0x10)), std::vector<std::string>{"DIR"}) << "a name without extension";
  EXPECT_EQ(Names(Search("DIR\\*.*", 0x10)), (std::vector<std::string>{".", ".."}));
  EXPECT_EQ(CallWithName(0x4E00, "*.XYZ").ax, 18) << "no more files";
  EXPECT_EQ(CallWithName(0x4E00, "NOWHERE\\*.*").ax, 3) << "path not found";
}

// Each host name DOS cannot spell gets a short name, as DOS emulators give them; of two
// names that differ only in case, the one in capitals keeps it. Every service takes
// the short names.
TEST_F(DosDirectoriesTest, NamesDosCannotSpellGetShortOnesThatEveryServiceTakes) {
  for (const char* name : {"CMakeLists.txt", "CMakeCache.txt", "notes.html", "a.b.c", "my file", ".profile", "dup.txt",
                           "DUP.TXT", "Dup.Txt", "r\xC3\xA9sum\xC3\xA9.doc"})
    TempDirectory::Write(name, name);
  std::filesystem::create_directory("Long folder");
  TempDirectory::Write("Long folder/inside.txt", "inside");

  EXPECT_EQ(Names(Search("*.*", 0x16)),
            (std::vector<std::string>{"AB~1.C", "CMAKEC~1.TXT", "CMAKEL~1.TXT", "COMMAND.COM", "DUP.TXT", "DUP~1.TXT",
                                      "DUP~2.TXT", "LONGFO~1", "MYFILE~1", "NOTES~1.HTM", "PROFIL~1", "R_SUM_~1.DOC"}));
  EXPECT_TRUE(Search("PROFIL~1", 0).empty()) << "a dot file is hidden: found only when asked for";
  EXPECT_EQ(Search("PROFIL~1", 0x02).size(), 1u);
  auto contents = [](const char* name) {
    uint16_t handle = static_cast<uint16_t>(dos::OpenFile(name, dos::Access::kRead, dos::Sharing::kDenyNone).value);
    std::array<uint8_t, 32> bytes{};
    dos::Result got = dos::ReadFile(handle, bytes);
    dos::CloseFile(handle);
    return std::string(reinterpret_cast<const char*>(bytes.data()), got.value);
  };
  EXPECT_EQ(contents("dup.txt"), "DUP.TXT") << "DOS names know no case";
  EXPECT_EQ(contents("DUP~1.TXT"), "Dup.Txt");
  EXPECT_EQ(contents("dup~2.txt"), "dup.txt");
  EXPECT_EQ(contents("cmakel~1.txt"), "CMakeLists.txt");
  EXPECT_EQ(contents("LONGFO~1\\INSIDE.TXT"), "inside");
  EXPECT_EQ(contents("CMakeLists.txt"), "CMakeLists.txt") << "the host's own name, as a host path gives it";

  // A name that comes later takes the next free number, though it sorts first: those
  // given keep theirs.
  TempDirectory::Write("CMakeLa b.txt", "new");
  EXPECT_EQ(contents("CMAKEL~1.TXT"), "CMakeLists.txt");
  EXPECT_EQ(contents("CMAKEL~2.TXT"), "new");

  EXPECT_FALSE(CallWithName(0x3B00, "longfo~1").Carry());
  pc::Regs whole = CallWithName(0x6000, "cmakel~1.txt");
  EXPECT_EQ(TextAt({whole.es, whole.di}), "C:\\LONGFO~1\\CMAKEL~1.TXT");
  pc::Regs current;
  current.ax = 0x4700;
  current.ds = pc::TransferArea().segment;
  current.si = pc::TransferArea().offset;
  pc::intr(0x21, current);
  EXPECT_EQ(TextAt({current.ds, current.si}), "LONGFO~1");
}

TEST_F(DosDirectoriesTest, DriveCIsItsFolderAndNoNameLeadsOutOfIt) {
  std::filesystem::create_directories("drive/Sub");
  TempDirectory::Write("outside.txt", "not on the drive");
  TempDirectory::Write("drive/inside.txt", "on the drive");
  machine.dos().driveC() = sim::HostFolderDrive((directory.path() / "drive").string());

  EXPECT_TRUE(dos::OpenFile("C:\\INSIDE.TXT", dos::Access::kRead, dos::Sharing::kDenyNone).Ok());
  for (const char* name : {"C:\\..\\outside.txt", "..\\OUTSIDE.TXT", "\\..\\..\\outside.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(dos::OpenFile(name, dos::Access::kRead, dos::Sharing::kDenyNone).error, dos::kFileNotFound);
  }
  EXPECT_FALSE(dos::OpenFile("D:\\INSIDE.TXT", dos::Access::kRead, dos::Sharing::kDenyNone).Ok()) << "no drive D:";

  EXPECT_FALSE(CallWithName(0x3B00, "sub").Carry());
  EXPECT_TRUE(CallWithName(0x3B00, "nowhere").Carry());
  pc::Regs current;
  current.ax = 0x4700;
  current.dx = 0;  // the current drive
  current.ds = pc::TransferArea().segment;
  current.si = pc::TransferArea().offset;
  pc::intr(0x21, current);
  EXPECT_EQ(TextAt({current.ds, current.si}), "SUB");
  EXPECT_TRUE(dos::OpenFile("..\\inside.txt", dos::Access::kRead, dos::Sharing::kDenyNone).Ok());
  pc::Regs whole = CallWithName(0x6000, "..\\..\\x.txt");
  EXPECT_EQ(TextAt({whole.es, whole.di}), "C:\\X.TXT");
  whole = CallWithName(0x6000, "file");
  EXPECT_EQ(TextAt({whole.es, whole.di}), "C:\\SUB\\FILE");
}

}  // namespace
