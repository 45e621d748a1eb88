// Unicode to code page 437, the character set of the PC's text screen, for texts
// written on today's machines and shown by the DOS-era programs.
#pragma once

#include <cstdint>
#include <optional>

namespace help {

// The byte that shows the character on the PC's screen: ASCII for the printable
// ASCII characters, the screen's own glyphs for 01h-1Fh and 7Fh (☺ ♪ ↑ ⌂ ...), and
// the upper half's letters, lines and symbols. None for control characters and for
// whatever the PC cannot show.
std::optional<uint8_t> CodePage437Byte(char32_t character);

}  // namespace help
