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

template <typename Visit>
void Arena::EachBlock(Visit visit) const {
  for (uint16_t b = first_; b != 0; b = Next(b))
    if (visit(b)) return;
  if (upper_ == 0 || UpperLinked()) return;
  for (uint16_t b = upper_; b != 0; b = Next(b))
    if (visit(b)) return;
}

uint16_t Arena::LastBlock(uint16_t from) const {
  for (uint16_t next; (next = Next(from)) != 0;) from = next;
  return from;
}

bool Arena::Intact() const {
  auto ends = [this](uint16_t from) { return mem_.Byte(Kind(LastBlock(from))) == 'Z'; };
  return ends(first_) && (upper_ == 0 || ends(upper_));
}

bool Arena::IsBlock(uint16_t segment) const {
  bool found = false;
  EachBlock([&](uint16_t b) { return found = b + 1 == segment; });
  return found;
}

void Arena::AddUpperMemory(uint16_t from, uint16_t end) {
  // The last block of conventional memory gives its top paragraph to DOS's link.
  uint16_t last = LastBlock(first_);
  uint16_t size = mem_.Word(Size(last));
  link_ = static_cast<uint16_t>(last + size);
  mem_.SetWord(Size(last), static_cast<uint16_t>(size - 1));
  mem_.SetByte(Kind(link_), 'Z');
  mem_.SetWord(Owner(link_), 8);
  mem_.SetWord(Size(link_), static_cast<uint16_t>(from - link_ - 1));
  upper_ = from;
  mem_.SetByte(Kind(upper_), 'Z');
  mem_.SetWord(Owner(upper_), 0);
  mem_.SetWord(Size(upper_), static_cast<uint16_t>(end - from - 1));
}

uint16_t Arena::LastLowBlock() const {
  for (uint16_t b = first_;;) {
    uint16_t next = Next(b);
    if (next == 0 || next == link_) return b;
    b = next;
  }
}

bool Arena::UpperLinked() const { return upper_ != 0 && mem_.Byte(Kind(LastLowBlock())) == 'M'; }

void Arena::LinkUpper(bool linked) {
  if (upper_ == 0) return;
  uint8_t kind = linked ? 'M' : 'Z';
  mem_.SetByte(Kind(LastLowBlock()), kind);
  mem_.SetByte(Kind(link_), kind);
}

bool Arena::SetStrategy(uint8_t strategy) {
  uint8_t fit = strategy & 0x3F, where = strategy & 0xC0;
  if (fit > kLastFit || where == (kHighOnly | kHighFirst)) return false;
  strategy_ = strategy;
  return true;
}

int Arena::Searches(Search (&searches)[2]) const {
  if (!UpperLinked() || (strategy_ & (kHighOnly | kHighFirst)) == 0) {
    searches[0] = {first_, 0};
    return 1;
  }
  searches[0] = {upper_, 0};
  searches[1] = {first_, link_};
  return strategy_ & kHighFirst ? 2 : 1;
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
  for (uint16_t start : {first_, upper_}) {
    for (uint16_t b = start, next; b != 0 && (next = Next(b)) != 0;) {
      if (mem_.Word(Owner(b)) == 0 && mem_.Word(Owner(next)) == 0) {
        mem_.SetWord(Size(b), static_cast<uint16_t>(mem_.Word(Size(b)) + mem_.Word(Size(next)) + 1));
        mem_.SetByte(Kind(b), mem_.Byte(Kind(next)));
      } else {
        b = next;
      }
    }
  }
}

Arena::Outcome Arena::Allocate(uint16_t paragraphs, uint16_t owner) {
  if (!Intact()) return {0, kArenaDestroyed};
  uint8_t fit = strategy_ & 0x3F;
  uint16_t largest = 0, chosen = 0;
  Search searches[2];
  for (int i = 0, count = Searches(searches); i < count && chosen == 0; ++i) {
    for (uint16_t b = searches[i].from; b != 0 && b != searches[i].to; b = Next(b)) {
      uint16_t size = mem_.Word(Size(b));
      if (mem_.Word(Owner(b)) != 0) continue;
      largest = std::max(largest, size);
      if (size < paragraphs) continue;
      bool better = chosen == 0 || fit == kLastFit || (fit == kBestFit && size < mem_.Word(Size(chosen)));
      if (better) chosen = b;
      if (fit == kFirstFit) break;
    }
  }
  if (chosen == 0) return {largest, kNotEnoughMemory};
  uint16_t size = mem_.Word(Size(chosen));
  if (fit == kLastFit && size > paragraphs) {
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
  // Where the strategy looks in upper memory first (a program loaded high), the largest
  // block there if the program fits it, else the largest below.
  uint16_t largest = 0, block = 0;
  Search searches[2];
  for (int i = 0, count = Searches(searches); i < count && largest < atLeast; ++i) {
    largest = 0;
    for (uint16_t b = searches[i].from; b != 0 && b != searches[i].to; b = Next(b)) {
      if (mem_.Word(Owner(b)) == 0 && mem_.Word(Size(b)) > largest) {
        largest = mem_.Word(Size(b));
        block = b;
      }
    }
  }
  if (block == 0 || largest < atLeast) return {largest, kNotEnoughMemory};
  mem_.SetWord(Owner(block), owner);
  return {static_cast<uint16_t>(block + 1), 0};
}

uint16_t Arena::OwnerAt(uint16_t segment) const {
  uint16_t owner = 0;
  EachBlock([&](uint16_t b) {
    uint32_t end = b + 1u + mem_.Word(Size(b));
    if (segment <= b || segment >= end) return false;
    owner = mem_.Word(Owner(b));
    return true;
  });
  return owner;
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
  EachBlock([&](uint16_t b) {
    if (mem_.Word(Owner(b)) == owner) mem_.SetWord(Owner(b), 0);
    return false;
  });
  MergeFree();
}

void Arena::SetOwner(uint16_t segment, uint16_t owner) { mem_.SetWord(Owner(static_cast<uint16_t>(segment - 1)), owner); }

}  // namespace sim
