#include "terminal/colours.h"

namespace host {
namespace {

constexpr int16_t kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// How light each PC colour looks, 0 darkest: on a monochrome terminal a background
// lighter than its text is shown reversed.
constexpr int16_t kLightness[8] = {0, 1, 4, 5, 2, 3, 6, 7};

}  // namespace

ColourDepth DepthFor(int colours) {
  if (colours >= 16) return ColourDepth::kSixteen;
  if (colours >= 8) return ColourDepth::kEight;
  return ColourDepth::kNone;
}

CellStyle StyleOf(uint8_t attribute, ColourDepth depth) {
  int foreground = attribute & 0x0F, background = attribute >> 4 & 0x07;
  bool bright = foreground & 0x08;
  CellStyle style;
  style.blink = attribute & 0x80;
  style.blank = foreground == background;
  if (depth == ColourDepth::kNone) {
    style.bold = bright;
    style.reverse = kLightness[background] > kLightness[foreground & 7];
    return style;
  }
  style.background = kAnsiOfPc[background];
  style.foreground = kAnsiOfPc[foreground & 7];
  if (bright && depth == ColourDepth::kSixteen) {
    style.foreground = static_cast<int16_t>(style.foreground + 8);
  } else {
    style.bold = bright;
  }
  return style;
}

}  // namespace host
