// What a terminal can do, as the page painter and the screen use it: the strings of its
// terminfo entry that move the cursor, set colours and attributes, and take and give
// back the screen.
#pragma once

#include <array>
#include <string>

namespace host {

struct TerminalCapabilities {
  // Taking the screen and giving it back (the alternate screen).
  std::string enterScreen, leaveScreen;  // smcup, rmcup
  std::string clear;                     // clear: blank in the colours in force, cursor home
  // Pastes told apart from typing (bracketed paste): on and off, and the strings that
  // come before and after a pasted text. Empty where the terminal has none.
  std::string pasteOn, pasteOff;     // BE, BD
  std::string pasteStart, pasteEnd;  // PS, PE
  // The cursor: hidden, normal, very visible; its style (DECSCUSR) with the style's
  // number, and back to the terminal's own.
  std::string hideCursor, showCursor, veryVisibleCursor;  // civis, cnorm, cvvis
  std::string cursorStyle, resetCursorStyle;              // Ss, Se
  // Moving it: to a place (row, column), to a column, and by steps.
  std::string cursorAddress, columnAddress;                      // cup, hpa
  std::string carriageReturn;                                    // cr
  std::string left, right, up, down;                             // cub1, cuf1, cuu1, cud1
  std::string leftBy, rightBy, upBy, downBy;                     // cub, cuf, cuu, cud
  // Writing the last column: whether the cursor wraps (am), and whether it then waits
  // for the next character before it does (xenl); margins off and on again.
  bool autoMargins = false, wrapWaits = false;
  std::string marginsOff, marginsOn;  // rmam, smam
  // Colours and attributes.
  int colours = 0;
  std::string resetAttributes, bold, blink, reverse;  // sgr0, bold, blink, rev
  std::string foreground, background;                 // setaf, setab
  // The line-drawing set: made ready once, in and out, and the terminal's character for
  // each VT100 letter (acsc), 0 where it has none.
  std::string readyLineDrawing;                    // enacs
  std::string enterLineDrawing, leaveLineDrawing;  // smacs, rmacs
  std::array<char, 128> lineDrawing{};

  // Of the terminal whose terminfo entry is loaded (LoadTerminfo).
  static TerminalCapabilities OfLoadedTerminal();
};

}  // namespace host
