#include "terminal/colours.h"

#include <gtest/gtest.h>


namespace host {
namespace {

CellStyle Style(int16_t foreground, int16_t background, bool bold = false, bool blink = false) {
  CellStyle style;
  style.foreground = foreground;
  style.background = background;
  style.bold = bold;
  style.blink = blink;
  return style;
}

TEST(Colours, PcColoursBecomeAnsiOnesWithRedAndBlueSwapped) {
  // Foreground n on black, for the eight colours: blue, green, cyan, red, magenta, brown, grey.
  const int16_t ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (uint8_t colour = 1; colour < 8; ++colour) {
    EXPECT_EQ(StyleOf(colour, ColourDepth::kSixteen).foreground, ansi[colour]);
    EXPECT_EQ(StyleOf(static_cast<uint8_t>(colour << 4), ColourDepth::kEight).background, ansi[colour]);
  }
}

TEST(Colours, BrightIsItsOwnColourAtSixteenAndBoldAtEight) {
  struct Case {
    uint8_t attribute;
    ColourDepth depth;
    CellStyle style;
  };
  const Case cases[] = {
      {0x1F, ColourDepth::kSixteen, Style(15, 4)},           // white on blue
      {0x1F, ColourDepth::kEight, Style(7, 4, true)},
      {0x4E, ColourDepth::kSixteen, Style(11, 1)},           // yellow on red
      {0x4E, ColourDepth::kEight, Style(3, 1, true)},
      {0x71, ColourDepth::kSixteen, Style(4, 7)},            // blue on grey
      {0x08, ColourDepth::kEight, Style(0, 0, true)},        // dark grey on black
      {0x8E, ColourDepth::kSixteen, Style(11, 0, false, true)},  // bit 7 blinks
      {0xCF, ColourDepth::kEight, Style(7, 1, true, true)},
  };
  for (const Case& c : cases) EXPECT_EQ(StyleOf(c.attribute, c.depth), c.style) << "attribute " << int(c.attribute);
}

TEST(Colours, OneColourOnItselfIsBlank) {
  EXPECT_TRUE(StyleOf(0x00, ColourDepth::kSixteen).blank);
  EXPECT_TRUE(StyleOf(0x11, ColourDepth::kEight).blank);
  EXPECT_FALSE(StyleOf(0x19, ColourDepth::kSixteen).blank);  // bright blue shows on blue
  EXPECT_TRUE(StyleOf(0x77, ColourDepth::kNone).blank);
}

TEST(Colours, WithoutColoursALightBackgroundIsReversed) {
  EXPECT_TRUE(StyleOf(0x70, ColourDepth::kNone).reverse);
  EXPECT_TRUE(StyleOf(0x71, ColourDepth::kNone).reverse);
  EXPECT_FALSE(StyleOf(0x07, ColourDepth::kNone).reverse);
  EXPECT_FALSE(StyleOf(0x1F, ColourDepth::kNone).reverse);
  EXPECT_TRUE(StyleOf(0x0F, ColourDepth::kNone).bold);
}

TEST(Colours, DepthFollowsTheTerminalsColours) {
  EXPECT_EQ(DepthFor(256), ColourDepth::kSixteen);
  EXPECT_EQ(DepthFor(16), ColourDepth::kSixteen);
  EXPECT_EQ(DepthFor(8), ColourDepth::kEight);
  EXPECT_EQ(DepthFor(-1), ColourDepth::kNone);  // curses' answer for a terminal without colours
}

}  // namespace
}  // namespace host
