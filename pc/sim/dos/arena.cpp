#include "pc/sim/dos/arena.h"

#include <algorithm>

namespace sim {
namespace {

// The fields of a control block at segment b.
constexpr pc::FarPtr Kind(uint16_t b) { return {b, 0}; }
constexpr pc::FarPtr Owner(uint16_t b) { return {b, 1}; }
constexpr pc::FarPtr Size(uint16_t b) { return {b, 3}; }

}  // namespace

Arena::Arena(Memory& memory, uint16_t first, uint16_t end) : mem_(memory), first_(first) {
  mem_.SetByte(Kind(first), 'Z');
  mem_.SetWord(Owner(first), 0);
  mem_.SetWord(Size(first), static_cast<uint16_t>(end - first - 1));
}

uint16_t Arena::Next(uint16_t b) const {
  if (mem_.Byte(Kind(b)) != 'M') return 0;
  uint32_t next = b + mem_.Word(Size(b)) + 1u;
  return next <= 0xFFFF ? static_cast<uint16_t>(next) : 0;
}

bool Arena::Intact() const {
  uint16_t b = first_;
  for (uint16_t next; (next = Next(b)) != 0;) b = next;
  return mem_.Byte(Kind(b)) == 'Z';
}

bool Arena::IsBlock(uint16_t segment) const {
  for (uint16_t b = first_; b != 0; b = Next(b))
    if (b + 1 == segment) return true;
  return false;
}

void Arena::Split(uint16_t block, uint16_t paragraphs) {
  uint16_t size = mem_.Word(Size(block));
  if (size <= paragraphs) return;
  auto rest = static_cast<uint16_t>(block + paragraphs + 1);
  mem_.SetByte(Kind(rest), mem_.Byte(Kind(block)));
  mem_.SetWord(Owner(rest), 0);
  mem_.SetWord(Size(rest), static_cast<uint16_t>(size - paragraphs - 1));
  mem_.SetByte(Kind(block), 'M');
  mem_.SetWord(Size(block), paragraphs);
}

void Arena::MergeFree() {
  for (uint16_t b = first_, next; (next = Next(b)) != 0;) {
    if (mem_.Word(Owner(b)) == 0 && mem_.Word(Owner(next)) == 0) {
      mem_.SetWord(Size(b), static_cast<uint16_t>(mem_.Word(Size(b)) + mem_.Word(Size(next)) + 1));
      mem_.SetByte(Kind(b), mem_.Byte(Kind(next)));
    } else {
      b = next;
    }
  }
}

Arena::Outcome Arena::Allocate(uint16_t paragraphs, uint16_t owner) {
  if (!Intact()) return {0, kArenaDestroyed};
  uint16_t largest = 0, chosen = 0;
  for (uint16_t b = first_; b != 0; b = Next(b)) {
    uint16_t size = mem_.Word(Size(b));
    if (mem_.Word(Owner(b)) != 0) continue;
    largest = std::max(largest, size);
    if (size < paragraphs) continue;
    bool better = chosen == 0 || strategy_ == Fit::kLast || (strategy_ == Fit::kBest && size < mem_.Word(Size(chosen)));
    if (better) chosen = b;
    if (strategy_ == Fit::kFirst) break;
  }
  if (chosen == 0) return {largest, kNotEnoughMemory};
  uint16_t size = mem_.Word(Size(chosen));
  if (strategy_ == Fit::kLast && size > paragraphs) {
    // The top of the block: what stays free lies below it.
    Split(chosen, static_cast<uint16_t>(size - paragraphs - 1));
    chosen = Next(chosen);
  } else if (size > paragraphs) {
    // A block one paragraph too large keeps it: there is no room for a control block.
    Split(chosen, paragraphs);
  }
  mem_.SetWord(Owner(chosen), owner);
  return {static_cast<uint16_t>(chosen + 1), 0};
}

Arena::Outcome Arena::AllocateLargest(uint16_t atLeast, uint16_t owner) {
  if (!Intact()) return {0, kArenaDestroyed};
  uint16_t largest = 0, block = 0;
  for (uint16_t b = first_; b != 0; b = Next(b)) {
    if (mem_.Word(Owner(b)) == 0 && mem_.Word(Size(b)) > largest) {
      largest = mem_.Word(Size(b));
      block = b;
    }
  }
  if (block == 0 || largest < atLeast) return {largest, kNotEnoughMemory};
  mem_.SetWord(Owner(block), owner);
  return {static_cast<uint16_t>(block + 1), 0};
}

uint16_t Arena::OwnerAt(uint16_t segment) const {
  for (uint16_t b = first_; b != 0; b = Next(b)) {
    uint32_t end = b + 1u + mem_.Word(Size(b));
    if (segment > b && segment < end) return mem_.Word(Owner(b));
  }
  return 0;
}

uint16_t Arena::Free(uint16_t segment) {
  if (!Intact()) return kArenaDestroyed;
  if (!IsBlock(segment)) return kBadBlock;
  mem_.SetWord(Owner(static_cast<uint16_t>(segment - 1)), 0);
  MergeFree();
  return 0;
}

Arena::Outcome Arena::Resize(uint16_t segment, uint16_t paragraphs) {
  if (!Intact()) return {0, kArenaDestroyed};
  if (!IsBlock(segment)) return {0, kBadBlock};
  auto block = static_cast<uint16_t>(segment - 1);
  uint16_t size = mem_.Word(Size(block));
  uint16_t original = size;
  if (paragraphs > size && mem_.Byte(Kind(block)) == 'M') {
    auto next = static_cast<uint16_t>(block + size + 1);
    if (mem_.Word(Owner(next)) == 0) {  // take in the free block that follows
      mem_.SetWord(Size(block), static_cast<uint16_t>(size + mem_.Word(Size(next)) + 1));
      mem_.SetByte(Kind(block), mem_.Byte(Kind(next)));
      size = mem_.Word(Size(block));
    }
  }
  if (paragraphs > size) {
    Split(block, original);
    return {size, kNotEnoughMemory};
  }
  Split(block, paragraphs);
  MergeFree();
  return {segment, 0};
}

void Arena::FreeAllOf(uint16_t owner) {
  if (!Intact()) return;
  for (uint16_t b = first_; b != 0; b = Next(b))
    if (mem_.Word(Owner(b)) == owner) mem_.SetWord(Owner(b), 0);
  MergeFree();
}

void Arena::SetOwner(uint16_t segment, uint16_t owner) { mem_.SetWord(Owner(static_cast<uint16_t>(segment - 1)), owner); }

}  // namespace sim
