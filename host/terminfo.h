// Strings of the terminal's terminfo entry, once curses has read it. Kept apart because
// <term.h> names its capabilities with macros (lines, columns, bell...) that would
// clash with the rest of the code.
#pragma once

#include <string>

namespace host {

// What keeps a terminal of this type from showing the PC's screen, in words for the
// user; empty when nothing does. Asked before curses takes the terminal: its newterm
// would end the program itself on a type terminfo lacks, and draw nonsense on one that
// cannot place its cursor.
std::string TerminalUnfitness(const char* type);

// The string capability, or empty when the terminal lacks it.
std::string TerminfoString(const char* name);
// The same with its one parameter put in (as tparm does).
std::string TerminfoString(const char* name, int parameter);

}  // namespace host
