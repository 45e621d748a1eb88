#include "terminal/terminfo.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <stdexcept>

namespace host {
namespace {

// tigetstr's answer for a name it does not know as a string is (char*)-1.
const char* Capability(const char* name) {
  const char* value = tigetstr(name);
  return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

// Padding is written $<5> or $<5*/>.
std::string WithoutPadding(const char* value) {
  std::string text;
  for (const char* at = value; *at; ++at) {
    if (at[0] == '$' && at[1] == '<') {
      const char* end = at + 2;
      while (*end && *end != '>') ++end;
      if (*end) {
        at = end;
        continue;
      }
    }
    text += *at;
  }
  return text;
}

}  // namespace

void LoadTerminfo(const char* type) {
  int error = 0;
  if (setupterm(type, STDOUT_FILENO, &error) != OK)
    throw std::runtime_error(std::string("terminfo does not know the terminal type \"") + type + "\"");
  if (!Capability("cup")) {
    UnloadTerminfo();
    throw std::runtime_error(std::string("a terminal of type \"") + type + "\" cannot place its cursor, as the PC's screen needs");
  }
}

void UnloadTerminfo() {
  if (cur_term) del_curterm(cur_term);  // which also forgets it as the current one
}

std::string TerminfoString(const char* name) {
  const char* value = Capability(name);
  return value ? WithoutPadding(value) : "";
}

bool TerminfoFlag(const char* name) { return tigetflag(name) > 0; }

int TerminfoNumber(const char* name) {
  int value = tigetnum(name);
  return value >= 0 ? value : -1;
}

std::string Filled(const std::string& capability, int first, int second) {
  if (capability.empty()) return "";
  const char* filled = tiparm(capability.c_str(), first, second);
  return filled ? filled : "";
}

}  // namespace host
