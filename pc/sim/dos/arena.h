// DOS's memory arena: a chain of memory control blocks ("M", the last "Z"), each with
// its owner's program segment (0 = free) and its size in paragraphs. With upper memory
// (DOS=UMB) a second chain lies above the video memory: DOS links it to the first
// through a block of its own at the top of conventional memory (owner 8) when asked
// (58h, 03h), and the first chain ends before that block otherwise.
#pragma once

#include <cstdint>

#include "pc/sim/machine/memory.h"

namespace sim {

class Arena {
 public:
  static constexpr uint16_t kArenaDestroyed = 7;
  static constexpr uint16_t kNotEnoughMemory = 8;
  static constexpr uint16_t kBadBlock = 9;

  struct Outcome {
    uint16_t segment = 0;  // of the block (after its control block), or the largest free size
    uint16_t error = 0;
  };

  Arena(Memory& memory, uint16_t first, uint16_t end);
  uint16_t first() const { return first_; }

  // Upper memory from `from` up to `end`, in a chain of its own, not linked.
  void AddUpperMemory(uint16_t from, uint16_t end);
  bool HasUpperMemory() const { return upper_ != 0; }
  bool UpperLinked() const;
  void LinkUpper(bool linked);

  // How Allocate chooses among the free blocks that are large enough (function 58h):
  // the first, the smallest, or the last, whose top part it then takes (the low two
  // bits); with the upper memory linked, upper memory first (80h) or alone (40h).
  static constexpr uint8_t kFirstFit = 0, kBestFit = 1, kLastFit = 2, kHighOnly = 0x40, kHighFirst = 0x80;
  uint8_t strategy() const { return strategy_; }
  bool SetStrategy(uint8_t strategy);

  Outcome Allocate(uint16_t paragraphs, uint16_t owner);
  // The largest free block whole, as DOS gives a program started from it (in upper
  // memory first where the strategy says so and the program fits there); fails when
  // that block is smaller than `atLeast` paragraphs.
  Outcome AllocateLargest(uint16_t atLeast, uint16_t owner);
  uint16_t Free(uint16_t segment);                      // error code, 0 when done
  Outcome Resize(uint16_t segment, uint16_t paragraphs);  // segment = largest possible on failure
  // Frees every block of the owner, in upper memory too, as DOS does at a program's end.
  void FreeAllOf(uint16_t owner);
  void SetOwner(uint16_t segment, uint16_t owner);
  // The owner of the allocated block that holds the paragraph at `segment`; 0 when the
  // paragraph lies in a free block, a control block, or outside the arena.
  uint16_t OwnerAt(uint16_t segment) const;

 private:
  // The control block after b; 0 after the last one, or where the chain is broken.
  uint16_t Next(uint16_t b) const;
  // Each block follows the one before and the last is marked as last: a program that
  // writes over a control block breaks the chain, and DOS then refuses to follow it.
  bool Intact() const;
  bool IsBlock(uint16_t segment) const;
  void Split(uint16_t block, uint16_t paragraphs);
  void MergeFree();
  // Calls `visit` with each block, of the first chain and then, when it is not linked
  // to it, of upper memory's; stops where `visit` returns true.
  template <typename Visit>
  void EachBlock(Visit visit) const;
  // The chains Allocate looks in, in the order of the strategy: the first control
  // block of each and where its search stops (0 for the chain's end).
  struct Search {
    uint16_t from, to;
  };
  int Searches(Search (&searches)[2]) const;
  // The block that ends the chain from `from` (in upper memory while it is linked).
  uint16_t LastBlock(uint16_t from) const;
  // The block of the first chain before DOS's link to upper memory.
  uint16_t LastLowBlock() const;

  Memory& mem_;
  uint16_t first_;
  uint16_t link_ = 0;   // DOS's block at the top of conventional memory
  uint16_t upper_ = 0;  // the first control block of upper memory
  uint8_t strategy_ = kFirstFit;
};

}  // namespace sim
