#include "editor/start_up.h"

#include <array>

#include "console/adapter.h"
#include "console/cursor.h"
#include "console/desqview.h"
#include "console/screen.h"
#include "editor/help_file.h"
#include "pc/dos.h"

namespace editor {
namespace {

constexpr std::string_view kUsage = "Usage: pvsetup palaver.cnf";

// The colour scheme for each adapter kind, 1 to 11.
constexpr std::array<bool, 12> kColourAdapter = {false, false, false, true, false, true,
                                                 false, true,  false, true, true,  true};

// The command tail without its leading blanks and tabs; nothing else changes.
Text<127> CommandLinePath() {
  std::array<uint8_t, 127> tail;
  uint8_t length = dos::CommandTail(tail);
  uint8_t from = 0;
  while (from < length && (tail[from] == ' ' || tail[from] == '\t')) ++from;
  return Text<127>(std::string_view(reinterpret_cast<const char*>(tail.data()) + from, length - from));
}

void TakeScreen(Editor& editor) {
  editor.underMultitasker = 0;
  if (console::DesqviewVersion() != 0) {
    if (uint16_t shadow = console::ShadowBuffer()) {
      editor.underMultitasker = 1;
      editor.screenSegment = shadow;
      console::UseScreenSegment(shadow);
      return;
    }
  }
  editor.screenSegment = console::AdapterSegment();
  console::SaveScreen(editor.savedScreen);
}

}  // namespace

void StartUp(Editor& editor) {
  // Paging sound 8 starts the command interpreter, which needs memory of its own.
  dos::ShrinkToImage();
  console::CursorState cursor = console::ReadCursor();
  editor.cursorStartLine = cursor.startLine;
  editor.cursorStopLine = cursor.stopLine;

  editor.configPath = CommandLinePath();
  if (editor.configPath.empty()) {
    dos::WriteStdout(kUsage);
    dos::Exit(0);
  }

  TakeScreen(editor);
  editor.startRow = console::ReadCursor().row;
  OpenHelpFile(editor);
  LoadConfig(editor.configPath, editor.config, editor.defaultsFilled);

  int16_t kind = console::AdapterKind();
  editor.scheme = kind >= 1 && kind <= 11 && !kColourAdapter[static_cast<size_t>(kind)] ? kMonochromeScheme : kColourScheme;
  console::SetColour(15, editor.scheme.colorDisplay);
  console::ClearScreen();
}

}  // namespace editor
