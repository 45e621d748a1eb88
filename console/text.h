// A text of code page 437 bytes with a fixed capacity: what the programs hold instead
// of a heap string. Whatever would go past the capacity is cut off.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

template <size_t N>
class Text {
 public:
  static constexpr size_t kCapacity = N;

  constexpr Text() = default;
  constexpr Text(std::string_view text) { Assign(text); }  // NOLINT: texts convert freely

  constexpr size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr const char* data() const { return bytes_.data(); }
  constexpr char* data() { return bytes_.data(); }
  constexpr char& operator[](size_t i) { return bytes_[i]; }
  constexpr char operator[](size_t i) const { return bytes_[i]; }
  constexpr uint8_t Byte(size_t i) const { return static_cast<uint8_t>(bytes_[i]); }
  constexpr std::string_view view() const { return {bytes_.data(), size_}; }
  constexpr operator std::string_view() const { return view(); }  // NOLINT

  constexpr void Assign(std::string_view text) {
    size_ = std::min(text.size(), N);
    std::copy_n(text.begin(), size_, bytes_.begin());
  }
  constexpr void Clear() { size_ = 0; }
  constexpr void Append(std::string_view text) {
    size_t room = std::min(text.size(), N - size_);
    std::copy_n(text.begin(), room, bytes_.begin() + static_cast<ptrdiff_t>(size_));
    size_ += room;
  }
  constexpr void Append(char c) { Append(std::string_view(&c, 1)); }
  // Longer with `fill`, or shorter.
  constexpr void Resize(size_t size, char fill = ' ') {
    size = std::min(size, N);
    if (size > size_) std::fill(bytes_.begin() + static_cast<ptrdiff_t>(size_), bytes_.begin() + static_cast<ptrdiff_t>(size), fill);
    size_ = size;
  }

  friend constexpr bool operator==(const Text& a, std::string_view b) { return a.view() == b; }

 private:
  std::array<char, N> bytes_{};
  size_t size_ = 0;
};

// A decimal number as text: digits, a minus sign before a negative one, "0" for zero.
Text<6> DecimalText(int16_t value);
