#include "terminal/capabilities.h"

#include "terminal/terminfo.h"

namespace host {

TerminalCapabilities TerminalCapabilities::OfLoadedTerminal() {
  TerminalCapabilities t;
  t.enterScreen = TerminfoString("smcup");
  t.leaveScreen = TerminfoString("rmcup");
  t.clear = TerminfoString("clear");
  t.pasteOn = TerminfoString("BE");
  t.pasteOff = TerminfoString("BD");
  t.pasteStart = TerminfoString("PS");
  t.pasteEnd = TerminfoString("PE");
  if (t.pasteStart.empty() || t.pasteEnd.empty()) t.pasteOn = t.pasteOff = "";  // a paste we could not tell apart
  t.hideCursor = TerminfoString("civis");
  t.showCursor = TerminfoString("cnorm");
  t.veryVisibleCursor = TerminfoString("cvvis");
  t.cursorStyle = TerminfoString("Ss");
  t.resetCursorStyle = TerminfoString("Se");
  t.cursorAddress = TerminfoString("cup");
  t.columnAddress = TerminfoString("hpa");
  t.carriageReturn = TerminfoString("cr");
  t.left = TerminfoString("cub1");
  t.right = TerminfoString("cuf1");
  t.up = TerminfoString("cuu1");
  t.down = TerminfoString("cud1");
  t.leftBy = TerminfoString("cub");
  t.rightBy = TerminfoString("cuf");
  t.upBy = TerminfoString("cuu");
  t.downBy = TerminfoString("cud");
  t.autoMargins = TerminfoFlag("am");
  t.wrapWaits = TerminfoFlag("xenl");
  t.marginsOff = TerminfoString("rmam");
  t.marginsOn = TerminfoString("smam");
  t.colours = TerminfoNumber("colors");
  t.resetAttributes = TerminfoString("sgr0");
  t.bold = TerminfoString("bold");
  t.blink = TerminfoString("blink");
  t.reverse = TerminfoString("rev");
  t.foreground = TerminfoString("setaf");
  t.background = TerminfoString("setab");
  t.readyLineDrawing = TerminfoString("enacs");
  t.enterLineDrawing = TerminfoString("smacs");
  t.leaveLineDrawing = TerminfoString("rmacs");
  std::string pairs = TerminfoString("acsc");
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
    auto letter = static_cast<unsigned char>(pairs[i]);
    if (letter < t.lineDrawing.size()) t.lineDrawing[letter] = pairs[i + 1];
  }
  return t;
}

}  // namespace host
