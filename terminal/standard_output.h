// What a program wrote to DOS standard output, as text for the host's terminal or file.
#pragma once

#include <string>
#include <string_view>

namespace host {

// Code page 437 as Unicode in UTF-8 (as near ASCII when `unicode` is false), CR LF as
// LF. The teletype's controls (bell, backspace, tab, line feed, carriage return) stay
// controls; every other byte is the glyph the PC showed.
std::string StandardOutputForHost(std::string_view bytes, bool unicode);

}  // namespace host
