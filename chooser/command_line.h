// The command line of a run: the DOS command tail without its leading blanks and tabs,
// the letters a to z in capitals. A switch counts as given when its text occurs
// anywhere in it, in any order, with no test of word boundaries.
#pragma once

#include <string_view>

#include "chooser/chooser_settings.h"
#include "console/text.h"

namespace chooser {

inline constexpr std::string_view kRemoveSwitch = "/U";
inline constexpr std::string_view kSilentSwitch = "/S";
inline constexpr std::string_view kCommandWordSwitch = "/C:";

class CommandLine {
 public:
  // The running program's command tail.
  static CommandLine Read();
  explicit CommandLine(std::string_view tail);

  bool Has(std::string_view switchText) const { return text_.view().find(switchText) != std::string_view::npos; }
  // What follows "/C:" to the end of the line, at most 14 characters (blanks and later
  // switches included); "PAGE" without the switch.
  CommandWord Word() const;

 private:
  Text<127> text_;
};

}  // namespace chooser
