#include "encodings/cp437.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal/standard_output.h"
#include "encodings/utf8.h"

namespace host {
namespace {

TEST(Cp437, GlyphsOfTheControlCodesTheBoxesAndTheUpperHalf) {
  struct Case {
    uint8_t byte;
    char32_t glyph;
  };
  const Case cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x02, U'\u263B'}, {0x03, U'\u2665'}, {0x0D, U'\u266A'},
      {0x18, U'\u2191'}, {0x19, U'\u2193'}, {0x1E, U'\u25B2'}, {0x41, U'A'},      {0x7F, U'\u2302'},
      {0x82, U'\u00E9'}, {0xB0, U'\u2591'}, {0xB3, U'\u2502'}, {0xBA, U'\u2551'}, {0xC4, U'\u2500'},
      {0xC9, U'\u2554'}, {0xCD, U'\u2550'}, {0xD6, U'\u2553'}, {0xB7, U'\u2556'}, {0xD3, U'\u2559'},
      {0xBD, U'\u255C'}, {0xDA, U'\u250C'}, {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xFE, U'\u25A0'},
  };
  for (const Case& c : cases) EXPECT_EQ(UnicodeOf(c.byte), c.glyph) << "byte " << int(c.byte);
}

TEST(Cp437, EveryByteTypedAsUtf8ComesBackAsThatByte) {
  for (int byte = 1; byte < 256; ++byte) {
    std::string typed;
    AppendUtf8(typed, UnicodeOf(static_cast<uint8_t>(byte)));
    Utf8Character decoded = DecodeUtf8(typed);
    ASSERT_EQ(decoded.length, typed.size()) << "byte " << byte;
    EXPECT_EQ(Cp437Of(decoded.character), byte) << "byte " << byte;
  }
  EXPECT_EQ(Cp437Of(U'\u20AC'), std::nullopt);  // the euro sign came after the code page
}

TEST(Cp437, WithoutUnicodeLinesAreTheTerminalsOwnAndTheRestNearAscii) {
  EXPECT_EQ(LineDrawingOf(0xC9), 'l');  // ╔ as ┌
  EXPECT_EQ(LineDrawingOf(0xCD), 'q');  // ═ as ─
  EXPECT_EQ(LineDrawingOf(0xBA), 'x');  // ║ as │
  EXPECT_EQ(LineDrawingOf(0xD9), 'j');
  EXPECT_EQ(LineDrawingOf(0xB1), 'a');
  EXPECT_EQ(LineDrawingOf(0x82), 0);
  EXPECT_EQ(LineDrawingOf('A'), 0);
  EXPECT_EQ(NearAsciiOf(0x82), 'e');
  EXPECT_EQ(NearAsciiOf(0x9A), 'U');
  EXPECT_EQ(NearAsciiOf(0x01), 'o');
  EXPECT_EQ(NearAsciiOf(0xCD), '-');
  EXPECT_EQ(NearAsciiOf('~'), '~');
}

TEST(Utf8, BrokenBytesComeOutOneByOneAndUnfinishedOnesWait) {
  EXPECT_EQ(DecodeUtf8("\xC3").length, 0u);          // the rest is still to come
  EXPECT_EQ(DecodeUtf8("\xE2\x94").length, 0u);
  EXPECT_EQ(DecodeUtf8("\x80" "a").length, 1u);      // a lone continuation byte
  EXPECT_EQ(DecodeUtf8("\xC0\xAF").character, U'\uFFFD');  // an overlong slash
  EXPECT_EQ(DecodeUtf8("\xED\xA0\x80").character, U'\uFFFD');  // a surrogate
  EXPECT_EQ(DecodeUtf8("\xC3\xA9").character, U'\u00E9');
}

TEST(StandardOutput, Cp437BecomesUtf8AndLinesEndInLineFeeds) {
  EXPECT_EQ(StandardOutputForHost("Usage: pvsetup palaver.cnf", true), "Usage: pvsetup palaver.cnf");
  EXPECT_EQ(StandardOutputForHost("Error creating C:\\x\x82.cnf\r\nnext\r\n", true), "Error creating C:\\x\u00E9.cnf\nnext\n");
  EXPECT_EQ(StandardOutputForHost("\x01\tbell\x07\r", true), "\u263A\tbell\x07\r");
  EXPECT_EQ(StandardOutputForHost("\x82\xC9\x01\r\n", false), "e+o\n");
}

}  // namespace
}  // namespace host
