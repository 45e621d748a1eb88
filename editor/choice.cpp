/*
 * Carries out the menu's choice: 1 and 2 edit a page, and anything else asks whether to save
 * through a one-character field. Y saves and ends, N ends without saving, and Esc returns to the
 * menu with skipTitle set.
 */
#include "editor/choice.h"

#include "console/cursor.h"
#include "console/screen.h"
#include "editor/field_editor.h"
#include "editor/help_file.h"
#include "editor/pages.h"
#include "pc/dos.h"

namespace editor {
namespace {

constexpr std::string_view kQuestion = " Save configuration file (Y/N):   ";
constexpr int16_t kQuestionRow = 18, kQuestionColumn = 25, kAnswerColumn = 57;
// A failed save ends the program with this code, so that whoever started it can tell.
constexpr uint8_t kSaveFailed = 1;

// A failed save names the path on standard output and exits with kSaveFailed, without restoring
// the screen.
[[noreturn]] void SaveAndEnd(Editor& editor) {
  if (SaveConfig(editor.configPath, editor.config)) EndEditor(editor);
  dos::WriteStdout("Error creating ");
  dos::WriteStdout(editor.configPath);
  dos::WriteStdout("\r\n");
  dos::Exit(kSaveFailed);
}

// The save question, asked until it is answered; returns only for Esc.
void AskToSave(Editor& editor) {
  while (true) {
    console::WriteText(kQuestion, kQuestionRow, kQuestionColumn, editor.scheme.textAttr);
    FieldText answer("Y");
    int16_t length = 0;
    KeyCode endKey = key::kNone;
    EditField(editor, answer, length, endKey, 0, 1, editor.scheme.textAttr, editor.scheme.textAttr, kQuestionRow,
              kAnswerColumn);
    if (endKey == key::kEsc) {
      editor.skipTitle = 1;
      return;
    }
    // Other ending keys or an empty answer ask again; upper-casing makes y count as Y.
    if (endKey != key::kEnter || answer.empty()) continue;
    if (answer[0] == 'N') EndEditor(editor);
    if (answer[0] == 'Y') SaveAndEnd(editor);
  }
}

}  // namespace

void HandleChoice(Editor& editor, int16_t choice) {
  editor.skipTitle = 0;
  if (choice == 1 || choice == 2) {
    EditPages(editor, choice);
    return;
  }
  AskToSave(editor);
}

void EndEditor(Editor& editor) {
  // Under a multitasker the saved screen is not put back; only the cursor goes to row 25.
  if (editor.underMultitasker == 0) {
    console::PlaceCursor(editor.startRow, 1);
    console::RestoreScreen(editor.savedScreen);
  } else {
    console::PlaceCursor(25, 1);
  }
  CloseHelpFile(editor);
  dos::Exit(0);
}

}  // namespace editor
