// DOS's memory arena: allocating, freeing and resizing blocks, checked through the
// services (48h, 49h, 4Ah) and in the chain of memory control blocks itself.
#include <gtest/gtest.h>

#include "pc/pc.h"
#include "pc/sim/dos/dos.h"
#include "pc/sim/machine/machine.h"

namespace {

constexpr uint16_t kArenaDestroyed = 7, kNotEnoughMemory = 8, kBadBlock = 9;

struct Block {
  uint16_t segment = 0;  // or the largest size there is room for
  uint16_t error = 0;
};

Block Allocate(uint16_t paragraphs) {
  pc::Regs regs;
  regs.ax = 0x4800;
  regs.bx = paragraphs;
  pc::intr(0x21, regs);
  if (regs.Carry()) return {regs.bx, regs.ax};
  return {regs.ax, 0};
}

uint16_t Free(uint16_t segment) {
  pc::Regs regs;
  regs.ax = 0x4900;
  regs.es = segment;
  pc::intr(0x21, regs);
  return regs.Carry() ? regs.ax : 0;
}

Block Resize(uint16_t segment, uint16_t paragraphs) {
  pc::Regs regs;
  regs.ax = 0x4A00;
  regs.es = segment;
  regs.bx = paragraphs;
  pc::intr(0x21, regs);
  if (regs.Carry()) return {regs.bx, regs.ax};
  return {segment, 0};
}

// The size and owner that the control block in front of a block holds.
uint16_t SizeOf(uint16_t segment) { return pc::PeekWord({static_cast<uint16_t>(segment - 1), 3}); }
uint16_t OwnerOf(uint16_t segment) { return pc::PeekWord({static_cast<uint16_t>(segment - 1), 1}); }

struct DosMemoryTest : testing::Test {
  sim::Machine machine;
  uint16_t Largest() { return Allocate(0xFFFF).segment; }
};

TEST_F(DosMemoryTest, AllocateGivesABlockOwnedByTheProgram) {
  uint16_t before = Largest();
  Block block = Allocate(0x100);
  ASSERT_EQ(block.error, 0);
  EXPECT_EQ(SizeOf(block.segment), 0x100);
  EXPECT_EQ(OwnerOf(block.segment), machine.dos().CurrentPsp());
  EXPECT_EQ(pc::PeekByte({static_cast<uint16_t>(block.segment - 1), 0}), 'M');
  EXPECT_EQ(Largest(), before - 0x101) << "the block and its control block";
  // The block is memory a program can use.
  pc::PokeWord({block.segment, 0x0FFE}, 0xBEEF);
  EXPECT_EQ(SizeOf(block.segment), 0x100);
  EXPECT_EQ(Free(block.segment), 0);
  EXPECT_EQ(Largest(), before);
}

TEST_F(DosMemoryTest, NotEnoughMemoryTellsTheLargestThereIs) {
  uint16_t largest = Largest();
  Block tooBig = Allocate(static_cast<uint16_t>(largest + 1));
  EXPECT_EQ(tooBig.error, kNotEnoughMemory);
  EXPECT_EQ(tooBig.segment, largest);
  Block all = Allocate(largest);
  ASSERT_EQ(all.error, 0);
  Block none = Allocate(1);
  EXPECT_EQ(none.error, kNotEnoughMemory);
  EXPECT_EQ(none.segment, 0);
  Free(all.segment);
}

TEST_F(DosMemoryTest, FreedNeighboursJoinAgain) {
  uint16_t before = Largest();
  Block a = Allocate(0x10), b = Allocate(0x20), c = Allocate(0x30);
  EXPECT_EQ(Free(b.segment), 0);
  EXPECT_EQ(Allocate(0x20).segment, b.segment) << "the hole is used again";
  Free(b.segment);
  Free(a.segment);
  Free(c.segment);
  EXPECT_EQ(Largest(), before);
}

TEST_F(DosMemoryTest, FreeingWhatIsNoBlockFails) {
  Block a = Allocate(0x10);
  EXPECT_EQ(Free(static_cast<uint16_t>(a.segment + 1)), kBadBlock);
  EXPECT_EQ(Free(0xB800), kBadBlock);
  EXPECT_EQ(Resize(0x1234, 1).error, kBadBlock);
  EXPECT_EQ(Free(a.segment), 0);
}

TEST_F(DosMemoryTest, ResizeShrinksAndGrowsInPlace) {
  uint16_t before = Largest();
  Block a = Allocate(0x40);
  EXPECT_EQ(Resize(a.segment, 0x10).error, 0);
  EXPECT_EQ(SizeOf(a.segment), 0x10);
  EXPECT_EQ(Resize(a.segment, 0x80).error, 0) << "grows into the free memory after it";
  EXPECT_EQ(SizeOf(a.segment), 0x80);

  Block b = Allocate(0x10);  // now a cannot grow past b
  Block refused = Resize(a.segment, 0x81);
  EXPECT_EQ(refused.error, kNotEnoughMemory);
  EXPECT_EQ(refused.segment, 0x80) << "the most it could have";
  EXPECT_EQ(SizeOf(a.segment), 0x80) << "and it keeps what it had";
  Free(b.segment);
  Free(a.segment);
  EXPECT_EQ(Largest(), before);
}

TEST(DosMemory, AControlBlockOverwrittenByAProgramIsReportedNotFollowed) {
  struct Damage {
    const char* what;
    uint16_t offset;  // in the control block
    uint16_t value;
  };
  constexpr Damage kDamage[] = {
      {"its mark", 0, 0x4141},
      {"its size, pointing past the end of memory", 3, 0xFFF0},
      {"its size, pointing nowhere", 3, 0x0010},
      {"its size, leading back to itself", 3, 0xFFFF},
  };
  for (const Damage& d : kDamage) {
    SCOPED_TRACE(d.what);
    sim::Machine machine;
    Block a = Allocate(0x20);
    Block b = Allocate(0x20);
    pc::PokeWord({static_cast<uint16_t>(a.segment - 1), d.offset}, d.value);
    EXPECT_EQ(Allocate(0x10).error, kArenaDestroyed);
    EXPECT_EQ(Free(b.segment), kArenaDestroyed);
    EXPECT_EQ(Resize(b.segment, 0x10).error, kArenaDestroyed);
    // A program that ends on a broken arena leaves it as it is.
    machine.Run([] {});
  }
}

TEST_F(DosMemoryTest, AProgramsBlocksAreFreedWhenItEnds) {
  uint16_t before = Largest();
  machine.Run([] {
    Allocate(0x200);
    Allocate(0x300);
  });
  EXPECT_EQ(Largest(), before);
}

void SetStrategy(uint16_t fit) {
  pc::Regs regs;
  regs.ax = 0x5801;
  regs.bx = fit;
  pc::intr(0x21, regs);
}

TEST_F(DosMemoryTest, TheStrategyChoosesAmongTheFreeBlocks) {
  // Free holes of 0x30, 0x10 and 0x20 paragraphs, in that order, then the rest.
  Block a = Allocate(0x30);
  Allocate(1);
  Block c = Allocate(0x10);
  Allocate(1);
  Block e = Allocate(0x20);
  Block f = Allocate(1);
  for (Block hole : {a, c, e}) Free(hole.segment);
  uint16_t restFrom = static_cast<uint16_t>(f.segment + 1);
  struct Case {
    uint16_t fit;
    uint16_t segment;  // of the block that 0x10 paragraphs get
  };
  for (Case fit : {Case{0, a.segment}, Case{1, c.segment}, Case{2, 0}}) {
    SCOPED_TRACE(fit.fit);
    SetStrategy(fit.fit);
    Block got = Allocate(0x10);
    if (fit.fit == 2) {
      EXPECT_GT(got.segment, restFrom) << "the top of the last free block";
      EXPECT_EQ(got.segment + 0x10u, sim::Dos::kArenaEnd);
    } else {
      EXPECT_EQ(got.segment, fit.segment);
    }
    Free(got.segment);
  }
  pc::Regs regs;
  regs.ax = 0x5800;
  pc::intr(0x21, regs);
  EXPECT_EQ(regs.ax, 2) << "the strategy reads back";
}

// Upper memory is reached only while it is linked to the chain (58h, 03h): first under
// the high-first strategy, alone under the high-only one; a block there is freed while
// unlinked too, and with a program's end.
TEST_F(DosMemoryTest, UpperMemoryIsReachedWhileLinked) {
  pc::Regs link;
  link.ax = 0x5802;
  pc::intr(0x21, link);
  EXPECT_TRUE(link.Carry()) << "no upper memory yet";
  machine.dos().AddUpperMemory();
  auto linkUpper = [](uint16_t linked) {
    pc::Regs regs;
    regs.ax = 0x5803;
    regs.bx = linked;
    pc::intr(0x21, regs);
  };
  auto high = [](Block block) { return block.segment > sim::Dos::kUpperMemory; };
  SetStrategy(0x80);
  EXPECT_FALSE(high(Allocate(0x10))) << "not linked";
  linkUpper(1);
  Block up = Allocate(0x10);
  EXPECT_TRUE(high(up));
  SetStrategy(0x40);
  EXPECT_EQ(Allocate(0x1000).error, kNotEnoughMemory) << "upper memory alone is smaller";
  SetStrategy(0x80);
  EXPECT_FALSE(high(Allocate(0x1000))) << "then conventional memory";
  SetStrategy(0x00);
  linkUpper(0);
  EXPECT_EQ(Free(up.segment), 0);
  uint16_t before = Largest();
  machine.Run([&] {
    SetStrategy(0x80);
    linkUpper(1);
    EXPECT_TRUE(high(Allocate(0x10)));
    linkUpper(0);
    SetStrategy(0x00);
  });
  EXPECT_EQ(Largest(), before);
  linkUpper(1);
  SetStrategy(0x40);
  EXPECT_EQ(Allocate(0x0FFE).error, 0) << "upper memory is all free again";
}

}  // namespace
