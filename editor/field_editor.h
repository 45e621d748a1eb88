// The one-line field editor through which the editor reads every value it asks for.
#pragma once

#include <cstdint>

#include "console/key_code.h"
#include "console/screen.h"
#include "console/text.h"
#include "editor/editor.h"

namespace editor {

using FieldText = Text<80>;

// Edits `text` in place at (row, column); the field is as wide as `text` is on entry
// (the caller pads it). Returns with `text` trimmed of blanks at both ends, `length`
// its length, and `endKey` the key that ended the input: Enter, Esc, Up, Down, PgUp,
// PgDn always; Tab, F1 and F2 only while a page is edited (pageMode 1).
void EditField(Editor& editor, FieldText& text, int16_t& length, KeyCode& endKey, int16_t digitsOnly, int16_t upperCase,
               TextAttr normalAttr, TextAttr editAttr, int16_t row, int16_t column);

// The text without leading and trailing blanks (code 0 counts as a blank).
std::string_view Trimmed(std::string_view text);

}  // namespace editor
