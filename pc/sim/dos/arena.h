// DOS's memory arena: a chain of memory control blocks ("M", the last "Z"), each with
// its owner's program segment (0 = free) and its size in paragraphs.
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

  // How Allocate chooses among the free blocks that are large enough (function 58h):
  // the first, the smallest, or the last, whose top part it then takes.
  enum class Fit : uint8_t { kFirst = 0, kBest = 1, kLast = 2 };
  Fit strategy() const { return strategy_; }
  void SetStrategy(Fit fit) { strategy_ = fit; }

  Outcome Allocate(uint16_t paragraphs, uint16_t owner);
  // The largest free block whole, as DOS gives a program started from it; fails when
  // that block is smaller than `atLeast` paragraphs.
  Outcome AllocateLargest(uint16_t atLeast, uint16_t owner);
  uint16_t Free(uint16_t segment);                      // error code, 0 when done
  Outcome Resize(uint16_t segment, uint16_t paragraphs);  // segment = largest possible on failure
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

  Memory& mem_;
  uint16_t first_;
  Fit strategy_ = Fit::kFirst;
};

}  // namespace sim
