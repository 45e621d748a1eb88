// The editor-wide state of the configuration editor: filled once at start-up and read
// by every part of the editor until the program ends.
#pragma once

#include <array>
#include <cstdint>

#include "config/chat_config.h"
#include "config/config_file.h"
#include "console/screen.h"
#include "console/text.h"

namespace editor {

// The status line's values as last shown, to write a cell only when its value changed.
struct StatusLineState {
  int16_t lastCaps = 1;  // -1 on, 0 off; 1 is neither, so the first poll writes it
  int16_t lastNum = 1;
  uint16_t lastDate = 0;  // day number
  uint32_t lastTime = 0;  // seconds since midnight
};

// The colours of a scheme, chosen at start-up from the display adapter.
struct ColourScheme {
  int16_t colorDisplay;  // 1 colour, 0 monochrome; also the background of a cleared screen
  TextAttr textAttr;
  TextAttr highlightAttr;
  TextAttr headingAttr;
  TextAttr frameAttr;  // the title screen's border (colour only)
  TextAttr titleAttr;
  TextAttr menuAttr;
  int16_t boxForeground, boxBackground, boxTitleColour, boxShadow;
};

inline constexpr ColourScheme kColourScheme{1, 0x1F, 0x4E, 0x71, 0x10, 0x1F, 0x71, 1, 7, 4, 1};
inline constexpr ColourScheme kMonochromeScheme{0, 0x0F, 0x70, 0x70, 0x00, 0x07, 0x70, 0, 7, 0, -1};

inline constexpr int16_t kHelpReady = 0, kHelpNotFound = 1, kHelpWrongVersion = 2;

struct Editor {
  Text<127> configPath;
  ChatConfig config;
  DefaultsFilled defaultsFilled = 0;

  uint8_t cursorStartLine = 6, cursorStopLine = 7;
  int16_t underMultitasker = 0;
  uint16_t screenSegment = 0xB800;
  std::array<uint8_t, console::kPageBytes> savedScreen{};
  int16_t startRow = 1;

  int16_t helpStatus = kHelpNotFound;
  std::array<uint8_t, 128> helpHeader{};
  uint16_t helpFile = 0;

  // colorDisplay, textAttr, highlightAttr, headingAttr and the title and menu colours.
  ColourScheme scheme = kColourScheme;

  int16_t pageMode = 0;
  int16_t menuChoice = 0;
  int16_t skipTitle = 0;
  int16_t currentPage = 1;
  int16_t currentField = 1;
  StatusLineState statusLine;
};

}  // namespace editor
