// The mark at the end of a DOS program file of ours: a line that names the program, then
// DOS's end of text. The DOS build puts it last in each program's file (the linker
// script keeps the section ".program_mark" after all else the file holds), where it
// costs a resident program nothing; TYPE of the file ends with the line. The simulated
// PC cannot run a real program's code, but knows a file of ours by its mark and runs its
// own build of the same program in its place; a file without a mark it knows stays a
// program it cannot run.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace pc {

inline constexpr std::string_view kProgramMarkBefore = "\r\n";
inline constexpr std::string_view kProgramMarkAfter = " - a Palaver set-up program for DOS\r\n\x1A";
inline constexpr size_t kLongestProgramMark = 64;

// The mark of the program NAME.COM, byte for byte: `name` a text in capitals such as
// "TALKKEY".
template <size_t N>
constexpr std::array<char, kProgramMarkBefore.size() + N - 1 + kProgramMarkAfter.size()> ProgramMark(
    const char (&name)[N]) {
  std::array<char, kProgramMarkBefore.size() + N - 1 + kProgramMarkAfter.size()> mark{};
  size_t at = 0;
  for (char c : kProgramMarkBefore) mark[at++] = c;
  for (size_t i = 0; i + 1 < N; ++i) mark[at++] = name[i];
  for (char c : kProgramMarkAfter) mark[at++] = c;
  return mark;
}

static_assert(ProgramMark("ABCDEFGH").size() <= kLongestProgramMark, "the mark of any DOS name");

}  // namespace pc
