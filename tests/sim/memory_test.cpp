// Writes that run past a region wrap as on an 8086 (within the segment, and at the end
// of the 1 MiB) and never reach the host's memory; the sanitizer build watches these.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "console/screen.h"
#include "pc/dos.h"
#include "pc/pc.h"
#include "pc/sim/machine/machine.h"
#include "tests/support/temp_directory.h"
#include "tests/support/text_page.h"

namespace {

using sim::Machine;

uint8_t AtLinear(Machine& machine, uint32_t linear) {
  return machine.memory().Byte({static_cast<uint16_t>(linear >> 4), static_cast<uint16_t>(linear & 0xF)});
}

TEST(Wrap, PastTheEndOfTheMegabyteIsItsStart) {
  Machine machine;
  pc::PokeByte({0xFFFF, 0x0010}, 0xA5);
  EXPECT_EQ(AtLinear(machine, 0x00000), 0xA5);
  pc::PokeByte({0xFFFF, 0xFFFF}, 0x5A);
  EXPECT_EQ(AtLinear(machine, 0x0FFEF), 0x5A);
}

TEST(Wrap, AWordAtTheLastOffsetWrapsInsideItsSegment) {
  Machine machine;
  pc::PokeWord({0x2000, 0xFFFF}, 0x1234);
  EXPECT_EQ(pc::PeekByte({0x2000, 0xFFFF}), 0x34);
  EXPECT_EQ(pc::PeekByte({0x2000, 0x0000}), 0x12);
  EXPECT_EQ(pc::PeekWord({0x2000, 0xFFFF}), 0x1234);
}

TEST(Wrap, ABlockCopyWrapsInsideItsSegmentAndAtTheTop) {
  Machine machine;
  std::array<uint8_t, 4000> block;
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7 + 1);
  pc::WriteFar({0xFFFF, 0xFFF0}, block);
  // FFFF:FFF0 is linear 0FFE0h past the wrap; after 16 bytes the offset wraps to
  // FFFF:0000, which is linear FFFF0h, and on past the top to 00000h.
  EXPECT_EQ(AtLinear(machine, 0x0FFE0), block[0]);
  EXPECT_EQ(AtLinear(machine, 0xFFFF0), block[16]);
  EXPECT_EQ(AtLinear(machine, 0x00000), block[32]);
  std::array<uint8_t, 4000> back{};
  pc::ReadFar({0xFFFF, 0xFFF0}, back);
  EXPECT_EQ(back, block);
}

TEST(Wrap, WriteTextPastTheEndOfThePage) {
  Machine machine;
  console::Begin();
  console::WriteText(std::string(100, 'z'), 25, 70, 0x07);
  EXPECT_EQ(test::TextAt(machine, 25, 70, 11), std::string(11, 'z'));
  EXPECT_EQ(pc::PeekByte({0xB800, 4000 + 2 * 88}), 'z') << "on into the adapter's next page";

  // A row far below the page runs off the end of the segment and wraps to its start.
  console::WriteText(std::string(80, 'w'), 410, 1, 0x07);
  EXPECT_EQ(pc::PeekByte({0xB800, 0xFFFE}), 'w');
  EXPECT_EQ(test::TextAt(machine, 1, 1, 32), std::string(32, 'w'));
  EXPECT_EQ(static_cast<uint8_t>(test::TextAt(machine, 1, 33, 1)[0]), ' ');
}

TEST(Wrap, ScreenOperationsAtTheTopOfMemory) {
  Machine machine;
  console::Begin();
  console::UseScreenSegment(0xFFFF);
  console::WriteText(std::string(2000, 'q'), 1, 1, 0x07);
  EXPECT_EQ(AtLinear(machine, 0x00000), 'q');
  std::array<uint8_t, console::kPageBytes> page{};
  console::SaveScreen(page);
  console::RestoreScreen(page);
  std::array<uint8_t, 2 * 80 * 25> rectangle{};
  console::SaveRectangle(1, 1, 25, 80, rectangle);
  console::RestoreRectangle(1, 1, 25, 80, rectangle);
  EXPECT_EQ(rectangle[0], 'q');
  // A multitasker's window up there shows the same wrapped page.
  machine.desqview().present = true;
  machine.desqview().shadowSegment = 0xFFFF;
  EXPECT_EQ(machine.TextPage()[0], 'q');
}

TEST(Wrap, RectanglesFarOffTheScreen) {
  Machine machine;
  console::Begin();
  console::FillRectangle(-5, -5, 3, 3, 0x70);
  console::FillRectangle(400, 70, 420, 200, console::kCharactersOnly);
  std::array<uint8_t, 64> buffer{};
  console::SaveRectangle(30000, 30000, 30001, 30015, buffer);
  console::RestoreRectangle(-30000, 100, -29999, 115, buffer);
  console::SaveRectangle(5, 10, 6, 1, buffer);  // right of left: no width at all
  EXPECT_EQ(test::AttrAt(machine, 2, 3), 0x70);
}

TEST(Wrap, DosReadsAndWritesAtTheEndOfASegment) {
  test::TempDirectory directory;
  test::TempDirectory::Write("DATA.BIN", std::string(300, 'd'));
  Machine machine;
  dos::Result opened = dos::OpenFile("DATA.BIN", dos::Access::kReadWrite, dos::Sharing::kCompatibility);
  ASSERT_TRUE(opened.Ok());
  pc::Regs read;
  read.ax = 0x3F00;
  read.bx = static_cast<uint16_t>(opened.value);
  read.cx = 300;
  read.ds = 0xFFFF;
  read.dx = 0xFF00;
  pc::intr(0x21, read);
  EXPECT_FALSE(read.Carry());
  EXPECT_EQ(read.ax, 300);
  EXPECT_EQ(pc::PeekByte({0xFFFF, 0xFFFF}), 'd');
  EXPECT_EQ(pc::PeekByte({0xFFFF, 0x002B}), 'd');
  EXPECT_NE(pc::PeekByte({0xFFFF, 0x002C}), 'd');

  pc::Regs write = read;
  write.ax = 0x4000;
  write.cx = 0xFFFF;  // the whole segment, from wherever it starts
  pc::intr(0x21, write);
  EXPECT_FALSE(write.Carry());
  EXPECT_EQ(write.ax, 0xFFFF);
}

}  // namespace
