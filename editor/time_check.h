// Whether a time typed on the paging hours page can be read: "HH:MM" with two-digit
// hours, at most 24:00. The reading is the chat program's, so it is kept as it is:
// minutes above 59 pass, and no other check is made on the characters.
#pragma once

#include <string_view>

namespace editor {

// The field's text, blanks included. An empty text counts as "00:00".
bool TimeReadable(std::string_view text);

}  // namespace editor
