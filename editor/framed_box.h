// A filled box with a frame, optionally a drop shadow and a title, drawn at once or
// grown out of its centre.
#pragma once

#include <cstdint>

#include "console/text.h"

namespace editor {

struct FramedBox {
  // The interior; the frame lies one cell outside it, the shadow further out (rows
  // top to bottom + 2, columns left - 3 to right - 1).
  int16_t top = 1, left = 1, bottom = 1, right = 1;
  int16_t foreground = 7;  // 0-15, plus 16 to blink
  int16_t background = 0;  // 0-7
  int16_t explode = 0;     // -1 grows the box out of its centre
  int16_t shadow = 0;      // 0 none, -1 attribute 0, -2 attribute 8, 1 or more that attribute
  int16_t titleColour = -1;  // -1: the title in the frame's colours
  Text<78> title;
};

// Draws the box and hides the cursor. Like its callers expect, it clears `explode`,
// `shadow` and `title` afterwards: a caller that wants them again sets them again.
void DrawFramedBox(FramedBox& box);

}  // namespace editor
