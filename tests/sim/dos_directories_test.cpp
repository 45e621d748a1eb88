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
