#include "host/terminfo.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace host {
namespace {

// tigetstr's answer for a name it does not know as a string is (char*)-1.
const char* Capability(const char* name) {
  const char* value = tigetstr(name);
  return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

}  // namespace

std::string TerminalUnfitness(const char* type) {
  int error = 0;
  if (setupterm(type, STDOUT_FILENO, &error) != OK)
    return std::string("terminfo does not know the terminal type \"") + type + "\"";
  bool placesCursor = Capability("cup") != nullptr;
  del_curterm(cur_term);
  if (!placesCursor) return std::string("a terminal of type \"") + type + "\" cannot place its cursor, as the PC's screen needs";
  return "";
}

std::string TerminfoString(const char* name) {
  const char* value = Capability(name);
  return value ? value : "";
}

std::string TerminfoString(const char* name, int parameter) {
  const char* value = Capability(name);
  if (!value) return "";
  const char* filled = tiparm(value, parameter);
  return filled ? filled : "";
}

}  // namespace host
