#include "editor/framed_box.h"

#include <algorithm>

#include "console/cursor.h"
#include "console/screen.h"

namespace editor {
namespace {

constexpr char kTopLeft = '\xD6', kTopRight = '\xB7', kBottomLeft = '\xD3', kBottomRight = '\xBD';
constexpr char kHorizontal = '\xC4', kVertical = '\xBA', kShade = '\xB0';

struct Interior {
  int16_t top, left, bottom, right;
  friend bool operator==(const Interior&, const Interior&) = default;
};

TextAttr ShadowAttr(int16_t shadow) {
  if (shadow >= 1) return static_cast<TextAttr>(shadow);
  return shadow == -2 ? 0x08 : 0x00;  // -1, and the values below -2 that no caller passes
}

Text<82> Line(char first, char fill, char last, int16_t width) {
  Text<82> line;
  line.Append(first);
  line.Resize(static_cast<size_t>(std::max<int16_t>(width, 0)) + 1, fill);
  line.Append(last);
  return line;
}

// One drawing of the box with the interior `at`; `titleMarked` says the title is
// written again in its own colour, and holds for the rest of the call once set.
void DrawOnce(const FramedBox& box, Interior at, bool& titleMarked) {
  TextAttr attr = console::ColourPair(box.foreground, box.background);
  auto width = static_cast<int16_t>(at.right - at.left + 1);
  Text<82> top = Line(kTopLeft, kHorizontal, kTopRight, width);
  if (!box.title.empty() && static_cast<int16_t>(box.title.size()) <= width - 3) {
    Text<82> titled(top.view().substr(0, 1));
    titled.Append("[");
    titled.Append(box.title);
    titled.Append("]");
    titled.Append(top.view().substr(titled.size()));
    top = titled;
    if (box.titleColour != -1) titleMarked = true;
  }
  console::WriteText(top, static_cast<int16_t>(at.top - 1), static_cast<int16_t>(at.left - 1), attr);
  if (titleMarked) {
    console::WriteText(box.title, static_cast<int16_t>(at.top - 1), static_cast<int16_t>(at.left + 1),
                       console::ColourPair(box.titleColour, box.background));
  }
  Text<82> middle = Line(kVertical, ' ', kVertical, width);
  for (int16_t row = at.top; row <= at.bottom; ++row) console::WriteText(middle, row, static_cast<int16_t>(at.left - 1), attr);
  console::WriteText(Line(kBottomLeft, kHorizontal, kBottomRight, width), static_cast<int16_t>(at.bottom + 1),
                     static_cast<int16_t>(at.left - 1), attr);
  if (box.shadow != 0) {
    TextAttr shade = ShadowAttr(box.shadow);
    auto column = static_cast<int16_t>(at.left - 3);
    Text<82> side;
    side.Resize(2, kShade);
    for (int16_t row = at.top; row <= at.bottom + 1; ++row) console::WriteText(side, row, column, shade);
    Text<82> foot;
    foot.Resize(static_cast<size_t>(std::max<int16_t>(width, 0)) + 2, kShade);
    console::WriteText(foot, static_cast<int16_t>(at.bottom + 2), column, shade);
  }
}

}  // namespace

void DrawFramedBox(FramedBox& box) {
  console::HideCursor();
  Interior target{box.top, box.left, box.bottom, box.right};
  bool titleMarked = false;
  if (box.explode == -1) {
    auto halfWidth = static_cast<int16_t>((box.right - box.left + 1) / 2);
    auto halfHeight = static_cast<int16_t>((box.bottom - box.top + 1) / 2);
    Interior at{static_cast<int16_t>(box.top + halfHeight), static_cast<int16_t>(box.left + halfWidth),
                static_cast<int16_t>(box.bottom - halfHeight), static_cast<int16_t>(box.right - halfWidth)};
    // Each step widens by three columns and one row on every side still short of the
    // target; a step that changes nothing ends it too, so a box given upside down
    // cannot keep it growing for ever.
    for (bool drawn = false; !drawn || at != target;) {
      Interior before = at;
      if (target.left < at.left) at.left = std::max<int16_t>(static_cast<int16_t>(at.left - 3), target.left);
      if (target.right > at.right) at.right = std::min<int16_t>(static_cast<int16_t>(at.right + 3), target.right);
      if (target.top < at.top) --at.top;
      if (target.bottom > at.bottom) ++at.bottom;
      if (drawn && at == before) break;
      DrawOnce(box, at, titleMarked);
      drawn = true;
    }
  } else {
    DrawOnce(box, target, titleMarked);
  }
  box.title.Clear();
  box.shadow = 0;
  box.explode = 0;
}

}  // namespace editor
