// The terminal type's terminfo entry, for the strings that drive the terminal and the
// keys it sends. Kept apart because <term.h> names its capabilities with macros
// (lines, columns, bell...) that would clash with the rest of the code.
#pragma once

#include <string>

namespace host {

// Loads the entry of a terminal type for the calls below, and keeps it until
// UnloadTerminfo. Throws std::runtime_error, in words for the user, when terminfo does
// not know the type or the terminal cannot place its cursor, as the PC's screen needs.
void LoadTerminfo(const char* type);
void UnloadTerminfo();

// The string capability without its padding (no terminal of today needs the delays),
// or empty when the terminal lacks it.
std::string TerminfoString(const char* name);
bool TerminfoFlag(const char* name);
// -1 when the terminal lacks it.
int TerminfoNumber(const char* name);

// A parameterised string with its parameters put in, as tparm does; empty for empty.
std::string Filled(const std::string& capability, int first, int second = 0);

}  // namespace host
