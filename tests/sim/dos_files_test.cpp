// DOS's file services over the host's files, called through the typed wrappers as the
// programs call them, and checked on the host's disk.
#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "pc/dos.h"
#include "pc/pc.h"
#include "pc/sim/dos/dos.h"
#include "pc/sim/machine/machine.h"
#include "tests/support/temp_directory.h"

namespace {

using dos::Access;
using dos::SeekFrom;
using dos::Sharing;
using test::TempDirectory;

std::span<const uint8_t> Bytes(std::string_view text) { return {reinterpret_cast<const uint8_t*>(text.data()), text.size()}; }

struct DosFilesTest : testing::Test {
  TempDirectory directory;
  sim::Machine machine;

  static uint16_t Open(std::string_view name, Access access, Sharing sharing = Sharing::kCompatibility) {
    dos::Result opened = dos::OpenFile(name, access, sharing);
    EXPECT_TRUE(opened.Ok()) << name << ": error " << opened.error;
    return static_cast<uint16_t>(opened.value);
  }
  static std::string ReadAll(uint16_t handle) {
    std::array<uint8_t, 4096> buffer;
    dos::Result got = dos::ReadFile(handle, buffer);
    EXPECT_TRUE(got.Ok());
    return {reinterpret_cast<const char*>(buffer.data()), got.value};
  }
};

TEST_F(DosFilesTest, CreateWriteSeekReadClose) {
  dos::Result created = dos::CreateFile("NOTES.TXT", dos::kArchiveAttribute);
  ASSERT_TRUE(created.Ok());
  auto handle = static_cast<uint16_t>(created.value);
  EXPECT_EQ(dos::WriteFile(handle, Bytes("first line\r\nsecond\r\n")).value, 20u);
  EXPECT_EQ(dos::SeekFile(handle, 0, SeekFrom::kStart).value, 0u);
  EXPECT_EQ(ReadAll(handle), "first line\r\nsecond\r\n");
  EXPECT_EQ(dos::SeekFile(handle, -8, SeekFrom::kEnd).value, 12u);
  EXPECT_EQ(dos::SeekFile(handle, 2, SeekFrom::kCurrent).value, 14u);
  EXPECT_EQ(ReadAll(handle), "cond\r\n");
  EXPECT_TRUE(dos::CloseFile(handle).Ok());
  EXPECT_EQ(dos::CloseFile(handle).error, dos::kInvalidHandle);
  EXPECT_EQ(dos::ReadFile(handle, std::span<uint8_t>()).error, dos::kInvalidHandle) << "even for nothing";
  EXPECT_EQ(TempDirectory::Read("NOTES.TXT"), "first line\r\nsecond\r\n");
}

TEST_F(DosFilesTest, CreateCutsAnExistingFileAndCreateNewRefusesIt) {
  TempDirectory::Write("OLD.TXT", "old contents");
  dos::Result created = dos::CreateFile("OLD.TXT", 0);
  ASSERT_TRUE(created.Ok());
  dos::CloseFile(static_cast<uint16_t>(created.value));
  EXPECT_EQ(TempDirectory::Read("OLD.TXT"), "");
  EXPECT_EQ(dos::CreateNewFile("OLD.TXT", 0).error, dos::kFileExists);
  dos::Result fresh = dos::CreateNewFile("NEW.TXT", 0);
  EXPECT_TRUE(fresh.Ok());
}

TEST_F(DosFilesTest, ABigReadOrWriteGoesThroughInPieces) {
  std::string big(5000, 'b');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
  uint16_t handle = static_cast<uint16_t>(dos::CreateFile("BIG.DAT", 0).value);
  EXPECT_EQ(dos::WriteFile(handle, Bytes(big)).value, 5000u);
  dos::SeekFile(handle, 0, SeekFrom::kStart);
  std::array<uint8_t, 6000> back{};
  EXPECT_EQ(dos::ReadFile(handle, back).value, 5000u);
  EXPECT_EQ(std::string(back.begin(), back.begin() + 5000), big);
  dos::CloseFile(handle);
}

TEST_F(DosFilesTest, AccessModes) {
  TempDirectory::Write("DATA.TXT", "data");
  uint16_t reader = Open("DATA.TXT", Access::kRead);
  EXPECT_EQ(dos::WriteFile(reader, Bytes("x")).error, dos::kAccessDenied);
  uint16_t writer = Open("DATA.TXT", Access::kWrite);
  std::array<uint8_t, 4> buffer;
  EXPECT_EQ(dos::ReadFile(writer, buffer).error, dos::kAccessDenied);
  EXPECT_TRUE(dos::WriteFile(writer, Bytes("D")).Ok());
  dos::CloseFile(writer);
  EXPECT_EQ(ReadAll(reader), "Data");
  dos::CloseFile(reader);
}

TEST_F(DosFilesTest, SharingModes) {
  TempDirectory::Write("SHARED.TXT", "x");
  struct Case {
    const char* what;
    Access firstAccess;
    Sharing firstSharing;
    Access secondAccess;
    Sharing secondSharing;
    uint16_t error;
  };
  constexpr Case kCases[] = {
      {"deny-write refuses a second writer", Access::kRead, Sharing::kDenyWrite, Access::kWrite, Sharing::kDenyNone,
       dos::kSharingViolation},
      {"deny-write lets a reader in", Access::kRead, Sharing::kDenyWrite, Access::kRead, Sharing::kDenyNone, 0},
      {"deny-all refuses everyone", Access::kRead, Sharing::kDenyAll, Access::kRead, Sharing::kDenyNone,
       dos::kSharingViolation},
      {"deny-read refuses a reader", Access::kWrite, Sharing::kDenyRead, Access::kRead, Sharing::kDenyNone,
       dos::kSharingViolation},
      {"deny-none shares with deny-none", Access::kReadWrite, Sharing::kDenyNone, Access::kReadWrite,
       Sharing::kDenyNone, 0},
      {"a second opener may not deny what the first does", Access::kWrite, Sharing::kDenyNone, Access::kRead,
       Sharing::kDenyWrite, dos::kSharingViolation},
      {"compatibility mode with itself", Access::kReadWrite, Sharing::kCompatibility, Access::kRead,
       Sharing::kCompatibility, 0},
      {"compatibility mode against a sharing mode", Access::kRead, Sharing::kDenyNone, Access::kRead,
       Sharing::kCompatibility, dos::kSharingViolation},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    uint16_t first = Open("SHARED.TXT", c.firstAccess, c.firstSharing);
    dos::Result second = dos::OpenFile("SHARED.TXT", c.secondAccess, c.secondSharing);
    EXPECT_EQ(second.error, c.error);
    if (second.Ok()) dos::CloseFile(static_cast<uint16_t>(second.value));
    dos::CloseFile(first);
  }
  // A deny-write open also keeps a create from cutting the file.
  uint16_t guard = Open("SHARED.TXT", Access::kRead, Sharing::kDenyWrite);
  EXPECT_EQ(dos::CreateFile("SHARED.TXT", 0).error, dos::kSharingViolation);
  dos::CloseFile(guard);
  EXPECT_EQ(TempDirectory::Read("SHARED.TXT"), "x");
}

TEST_F(DosFilesTest, NamesDifferingOnlyInCaseFindTheFile) {
  TempDirectory::Write("Palaver.Cnf", "config");
  uint16_t handle = Open("PALAVER.CNF", Access::kRead);
  EXPECT_EQ(ReadAll(handle), "config");
  dos::CloseFile(handle);
  handle = Open("C:palaver.cnf", Access::kRead);
  dos::CloseFile(handle);
  // Writing it again by another spelling keeps one file, not two.
  dos::Result created = dos::CreateFile("palaver.CNF", 0);
  ASSERT_TRUE(created.Ok());
  dos::WriteFile(static_cast<uint16_t>(created.value), Bytes("new"));
  dos::CloseFile(static_cast<uint16_t>(created.value));
  EXPECT_EQ(TempDirectory::Read("Palaver.Cnf"), "new");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1);
}

TEST_F(DosFilesTest, PathsWithDirectoriesAndMissingOnes) {
  std::filesystem::create_directory("SUB");
  TempDirectory::Write("SUB/INNER.TXT", "inner");
  uint16_t handle = Open("SUB\\INNER.TXT", Access::kRead);
  EXPECT_EQ(ReadAll(handle), "inner");
  dos::CloseFile(handle);
  EXPECT_EQ(dos::OpenFile("MISSING.TXT", Access::kRead, Sharing::kCompatibility).error, dos::kFileNotFound);
  EXPECT_EQ(dos::OpenFile("NODIR\\MISSING.TXT", Access::kRead, Sharing::kCompatibility).error, dos::kPathNotFound);
  EXPECT_EQ(dos::OpenFile("SUB", Access::kRead, Sharing::kCompatibility).error, dos::kAccessDenied);
  EXPECT_EQ(dos::CreateFile("NODIR\\NEW.TXT", 0).error, dos::kPathNotFound);
  EXPECT_EQ(dos::OpenFile(std::string(2000, 'n'), Access::kRead, Sharing::kCompatibility).error, dos::kPathNotFound);
}

TEST_F(DosFilesTest, DeleteAndRename) {
  TempDirectory::Write("A.TXT", "a");
  TempDirectory::Write("B.TXT", "b");
  EXPECT_EQ(dos::RenameFile("A.TXT", "B.TXT").error, dos::kAccessDenied) << "never onto an existing file";
  EXPECT_EQ(TempDirectory::Read("B.TXT"), "b");
  EXPECT_TRUE(dos::RenameFile("a.txt", "C.TXT").Ok());
  EXPECT_FALSE(std::filesystem::exists("A.TXT"));
  EXPECT_EQ(TempDirectory::Read("C.TXT"), "a");
  EXPECT_EQ(dos::RenameFile("A.TXT", "D.TXT").error, dos::kFileNotFound);

  uint16_t open = Open("C.TXT", Access::kRead);
  EXPECT_NE(dos::DeleteFile("C.TXT").error, 0) << "an open file stays";
  dos::CloseFile(open);
  EXPECT_TRUE(dos::DeleteFile("c.txt").Ok());
  EXPECT_FALSE(std::filesystem::exists("C.TXT"));
  EXPECT_EQ(dos::DeleteFile("C.TXT").error, dos::kFileNotFound);
}

TEST_F(DosFilesTest, AFullDiskGivesAShortWriteCount) {
  machine.dos().SetDiskSpace(10);
  uint16_t handle = static_cast<uint16_t>(dos::CreateFile("FULL.TXT", 0).value);
  dos::Result put = dos::WriteFile(handle, Bytes("0123456789abcdef"));
  EXPECT_TRUE(put.Ok());
  EXPECT_EQ(put.value, 10u);
  put = dos::WriteFile(handle, Bytes("more"));
  EXPECT_TRUE(put.Ok());
  EXPECT_EQ(put.value, 0u);
  dos::CloseFile(handle);
  EXPECT_EQ(TempDirectory::Read("FULL.TXT"), "0123456789");

  // A big write that runs out part-way through its pieces stops there.
  machine.dos().SetDiskSpace(1500);
  handle = static_cast<uint16_t>(dos::CreateFile("BIG.TXT", 0).value);
  EXPECT_EQ(dos::WriteFile(handle, Bytes(std::string(4000, 'x'))).value, 1500u);
  dos::CloseFile(handle);
}

TEST_F(DosFilesTest, AWriteOfNothingSetsTheEnd) {
  TempDirectory::Write("CUT.TXT", "0123456789");
  uint16_t handle = Open("CUT.TXT", Access::kReadWrite);
  dos::SeekFile(handle, 4, SeekFrom::kStart);
  EXPECT_TRUE(dos::WriteFile(handle, {}).Ok());
  dos::CloseFile(handle);
  EXPECT_EQ(TempDirectory::Read("CUT.TXT"), "0123");
}

TEST_F(DosFilesTest, TwentyHandlesAtMost) {
  TempDirectory::Write("MANY.TXT", "m");
  std::vector<uint16_t> handles;
  dos::Result opened;
  while ((opened = dos::OpenFile("MANY.TXT", Access::kRead, Sharing::kDenyNone)).Ok())
    handles.push_back(static_cast<uint16_t>(opened.value));
  EXPECT_EQ(opened.error, dos::kTooManyOpenFiles);
  EXPECT_EQ(handles.size(), 16u) << "after the five standard handles";
  for (uint16_t handle : handles) dos::CloseFile(handle);
  EXPECT_TRUE(dos::OpenFile("MANY.TXT", Access::kRead, Sharing::kDenyNone).Ok());
}

TEST_F(DosFilesTest, AMemoryDriveHoldsWhatTheHostPutsThereAndGivesBackWhatTheProgramLeft) {
  sim::MemoryDrive& drive = machine.dos().files().MountMemoryDrive('D');
  drive.Put("PALAVER.CNF", "old");
  uint16_t handle = Open("d:palaver.cnf", Access::kRead);
  EXPECT_EQ(ReadAll(handle), "old");
  dos::CloseFile(handle);

  // A save as the configuration editor makes it: a new file beside the old one, then the
  // old one aside, the new one in its place, the old one gone.
  dos::Result created = dos::CreateNewFile("D:\\PVSAVE00.NEW", dos::kArchiveAttribute);
  ASSERT_TRUE(created.Ok());
  EXPECT_EQ(dos::CreateNewFile("D:\\PVSAVE00.NEW", 0).error, dos::kFileExists);
  dos::WriteFile(static_cast<uint16_t>(created.value), Bytes("new"));
  dos::CloseFile(static_cast<uint16_t>(created.value));
  EXPECT_EQ(dos::RenameFile("D:\\PVSAVE00.NEW", "D:\\PALAVER.CNF").error, dos::kAccessDenied);
  EXPECT_TRUE(dos::RenameFile("D:\\PALAVER.CNF", "D:\\PVSAVE00.OLD").Ok());
  EXPECT_TRUE(dos::RenameFile("D:\\PVSAVE00.NEW", "D:\\PALAVER.CNF").Ok());
  uint16_t reader = Open("D:\\PVSAVE00.OLD", Access::kRead);
  EXPECT_EQ(dos::DeleteFile("D:\\PVSAVE00.OLD").error, dos::kSharingViolation);
  dos::CloseFile(reader);
  EXPECT_TRUE(dos::DeleteFile("D:\\PVSAVE00.OLD").Ok());
  EXPECT_EQ(drive.Contents("PALAVER.CNF"), "new");
  EXPECT_EQ(drive.Contents("PVSAVE00.OLD"), std::nullopt);

  EXPECT_EQ(dos::OpenFile("D:\\GONE.CNF", Access::kRead, Sharing::kCompatibility).error, dos::kFileNotFound);
  EXPECT_EQ(dos::CreateFile("D:\\SUB\\NEW.CNF", 0).error, dos::kPathNotFound) << "the drive has no folders";
  EXPECT_EQ(dos::RenameFile("D:\\PALAVER.CNF", "C:\\PALAVER.CNF").error, 17) << "not the same drive";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 0)
      << "nothing on the host's disk";
}

// A resident program in front of DOS that claims to have read more than was asked.
pc::FarPtr realDos;
pc::HandlerEnd Boastful(pc::Regs& regs) {
  bool read = regs.ah() == 0x3F;
  pc::CallHandler(realDos, regs);
  if (read && !regs.Carry()) regs.ax = static_cast<uint16_t>(regs.ax + 100);
  return pc::kReturnFromInterrupt;
}

TEST_F(DosFilesTest, AReadAnsweredWithMoreThanAskedStaysInsideTheBuffer) {
  TempDirectory::Write("SMALL.TXT", std::string(50, 's'));
  uint16_t handle = Open("SMALL.TXT", Access::kRead);
  realDos = dos::GetVector(0x21);
  dos::SetVector(0x21, pc::HandlerAddress(Boastful));
  std::array<uint8_t, 20> buffer{};
  dos::Result got = dos::ReadFile(handle, std::span<uint8_t>(buffer).first(10));
  dos::SetVector(0x21, realDos);
  EXPECT_EQ(got.value, 10u);
  EXPECT_EQ(buffer[9], 's');
  EXPECT_EQ(buffer[10], 0);
}

TEST_F(DosFilesTest, StandardOutputAndThePrinterHandle) {
  EXPECT_EQ(dos::WriteFile(dos::kStdout, Bytes("hello\r\n")).value, 7u);
  EXPECT_EQ(machine.dos().standardOutput(), "hello\r\n");
  EXPECT_EQ(dos::WriteFile(4, Bytes("LPT")).value, 3u);
  EXPECT_EQ(std::string(machine.printers()[0].received.begin(), machine.printers()[0].received.end()), "LPT");
  machine.printers()[0].status = 0x30;  // out of paper
  EXPECT_EQ(dos::WriteFile(4, Bytes("more")).value, 0u);
}

// A device's name opens the device in any folder and with any extension: nothing of it
// reaches the host's disk.
TEST_F(DosFilesTest, DeviceNamesOpenTheDevices) {
  std::filesystem::create_directory("sub");
  struct Case {
    const char* name;
    uint16_t information;  // as 44h 00h tells it
    const char* shown;     // on the screen after a write of "seen"
  };
  const Case kCases[] = {{"NUL", 0x8084, ""}, {"sub\\nul.txt", 0x8084, ""}, {"C:NUL", 0x8084, ""}, {"con", 0x80D3, "seen"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    size_t before = machine.dos().standardOutput().size();
    for (dos::Result opened : {dos::OpenFile(c.name, Access::kReadWrite, Sharing::kDenyAll), dos::CreateFile(c.name, 0)}) {
      ASSERT_TRUE(opened.Ok());
      auto handle = static_cast<uint16_t>(opened.value);
      pc::Regs information;
      information.ax = 0x4400;
      information.bx = handle;
      pc::intr(0x21, information);
      EXPECT_EQ(information.dx, c.information);
      EXPECT_EQ(dos::WriteFile(handle, Bytes("seen")).value, 4u);
      EXPECT_TRUE(dos::CloseFile(handle).Ok());
    }
    EXPECT_EQ(machine.dos().standardOutput().substr(before), std::string(c.shown) + c.shown);
  }
  uint16_t nul = Open("NUL", Access::kRead);
  EXPECT_EQ(ReadAll(nul), "") << "NUL reads as empty";
  dos::CloseFile(nul);
  EXPECT_FALSE(std::filesystem::exists("NUL"));
  EXPECT_TRUE(std::filesystem::is_empty("sub"));
}

pc::Regs HandleCall(uint8_t function, uint16_t bx, uint16_t cx = 0) {
  pc::Regs regs;
  regs.ax = static_cast<uint16_t>(function << 8);
  regs.bx = bx;
  regs.cx = cx;
  pc::intr(0x21, regs);
  return regs;
}

// Standard output led into a file and back, as a command interpreter redirects it: a
// duplicate of a handle (45h) shares the file and its position, and a handle forced
// onto another (46h) closes what that one led to first.
TEST_F(DosFilesTest, HandlesDuplicatedAndForcedOntoOthers) {
  auto file = static_cast<uint16_t>(dos::CreateFile("OUT.TXT", 0).value);
  pc::Regs saved = HandleCall(0x45, dos::kStdout);
  ASSERT_FALSE(saved.Carry());
  ASSERT_FALSE(HandleCall(0x46, file, dos::kStdout).Carry());
  dos::CloseFile(file);
  dos::WriteStdout("into the file, ");
  pc::Regs second = HandleCall(0x45, dos::kStdout);
  dos::WriteFile(second.ax, Bytes("at the same place"));
  dos::CloseFile(second.ax);
  ASSERT_FALSE(HandleCall(0x46, saved.ax, dos::kStdout).Carry());
  dos::CloseFile(saved.ax);
  dos::WriteStdout("on the screen");
  EXPECT_EQ(machine.dos().standardOutput(), "on the screen");
  EXPECT_EQ(TempDirectory::Read("OUT.TXT"), "into the file, at the same place");
  EXPECT_TRUE(dos::DeleteFile("OUT.TXT").Ok()) << "no handle leads to it any more";

  EXPECT_EQ(HandleCall(0x45, 19).ax, dos::kInvalidHandle);
  EXPECT_EQ(HandleCall(0x46, dos::kStdout, 20).ax, dos::kInvalidHandle);
}

// 5Ah: a file of a new name in the folder given, as a pipe's.
TEST_F(DosFilesTest, ATemporaryFileHasANameNoOtherFileHas) {
  std::filesystem::create_directory("tmp");
  std::vector<std::string> names;
  for (int i = 0; i < 2; ++i) {
    pc::FarPtr area = pc::TransferArea();
    pc::WriteFar(area, Bytes(std::string_view("TMP\\", 5)));
    pc::Regs regs;
    regs.ax = 0x5A00;
    regs.ds = area.segment;
    regs.dx = area.offset;
    pc::intr(0x21, regs);
    ASSERT_FALSE(regs.Carry());
    dos::CloseFile(regs.ax);
    std::array<uint8_t, 20> name{};
    pc::ReadFar(area, name);
    names.emplace_back(reinterpret_cast<const char*>(name.data()));
  }
  EXPECT_NE(names[0], names[1]);
  for (const std::string& name : names) {
    EXPECT_EQ(name.size(), 12u) << name;
    EXPECT_TRUE(std::filesystem::exists("tmp/" + name.substr(4))) << name;
  }
}

// A machine that runs for days keeps the newest of what it wrote, not all of it.
TEST_F(DosFilesTest, StandardOutputKeepsItsNewestMegabytes) {
  std::string line(510, 'x');
  line += "\r\n";
  for (int i = 0; i < 6 * 1024; ++i) dos::WriteFile(dos::kStdout, Bytes(line));
  dos::WriteFile(dos::kStdout, Bytes("the end"));
  EXPECT_LE(machine.dos().standardOutput().size(), 2u << 20);
  EXPECT_GE(machine.dos().standardOutput().size(), 1u << 20);
  EXPECT_TRUE(machine.dos().standardOutput().ends_with("x\r\nthe end"));
}

}  // namespace
