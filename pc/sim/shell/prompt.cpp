// PROMPT and the prompt it sets: the PROMPT variable's text, where "$" and a letter
// stand for what the table below gives, and without the variable DOS's own "$N$G".
#include <cstdio>

#include "pc/dos.h"
#include "pc/pc.h"
#include "pc/sim/shell/command_line.h"
#include "pc/sim/shell/environment.h"
#include "pc/sim/shell/shell.h"

namespace sim::command {
namespace {

constexpr std::string_view kDefault = "$N$G";

std::string Time() {
  pc::Regs regs;
  regs.ax = 0x2C00;
  pc::intr(0x21, regs);
  char text[16];
  std::snprintf(text, sizeof text, "%2u:%02u:%02u.%02u", regs.ch(), regs.cl(), regs.dh(), regs.dl());
  return text;
}

std::string Date() {
  static constexpr const char* kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  dos::Date date = dos::GetDate();
  char text[24];
  std::snprintf(text, sizeof text, "%s %02u-%02u-%04u", kDays[date.weekday % 7], date.month, date.day, date.year);
  return text;
}

struct Code {
  char letter;
  std::string (*text)();
};

constexpr Code kCodes[] = {
    {'P', CurrentDirectory},
    {'N', [] { return CurrentDirectory().substr(0, 1); }},
    {'G', [] { return std::string(">"); }},
    {'L', [] { return std::string("<"); }},
    {'B', [] { return std::string("|"); }},
    {'Q', [] { return std::string("="); }},
    {'$', [] { return std::string("$"); }},
    {'T', Time},
    {'D', Date},
    {'V', VersionText},
    {'H', [] { return std::string("\b \b"); }},  // takes back the character before
    {'E', [] { return std::string("\x1B"); }},
    {'_', [] { return std::string("\r\n"); }},
};

}  // namespace

std::string PromptText() {
  std::string codes = Variable("PROMPT").value_or(std::string(kDefault));
  std::string text;
  for (size_t at = 0; at < codes.size(); ++at) {
    if (codes[at] != '$') {
      text.push_back(codes[at]);
      continue;
    }
    if (++at == codes.size()) break;
    for (const Code& code : kCodes)
      if (code.letter == Capital(codes[at])) text += code.text();  // an unknown code shows nothing
  }
  return text;
}

// PROMPT TEXT sets the prompt; PROMPT alone brings back DOS's own.
void Prompt(Shell&, const std::string& arguments) {
  std::string text(SkipSeparators(arguments));
  if (!SetVariable("PROMPT", Trim(text).empty() ? "" : text)) PrintError(kOutOfEnvironmentSpace);
}

}  // namespace sim::command
