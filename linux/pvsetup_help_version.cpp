#include "linux/pvsetup_help_version.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "host/installed_help_file.h"
#include "host/installed_program.h"
#include "terminal/function_key_prefix.h"

namespace host {
namespace {

constexpr std::string_view kHelpFile = kEditorHelpFile;

void PrintHelp() {
  std::string helpFile = DataFile(kHelpFile).value_or(DataFolder() / kHelpFile).string();
  std::printf(
      "Usage: pvsetup [--] PATH\n"
      "Edit the configuration file of the Palaver chat add-on (palaver.cnf) full screen,\n"
      "on a simulated IBM PC shown in this terminal, which must be at least 80 x 25.\n"
      "\n"
      "  PATH       the configuration file; defaults are shown when it does not exist,\n"
      "             and it is written only when you end with choice 3 and answer Y\n"
      "  --         end the options: a PATH after it may begin with -\n"
      "  --help     show this help and end\n"
      "  --version  show the version and end\n"
      "\n"
      "F1 shows help on the field at the cursor from PVSETUP.HLP in the current folder,\n"
      "or else from %s.\n"
      "%.*s"
      "See pvsetup(1) for the keys, the files and the environment.\n",
      helpFile.c_str(), static_cast<int>(kFunctionKeyPrefixHelp.size()), kFunctionKeyPrefixHelp.data());
}

}  // namespace

std::optional<int> AnswerHelpOrVersion(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view option = argv[i];
    if (option == "--") break;
    if (option == "--help") {
      PrintHelp();
      return 0;
    }
    if (option == "--version") {
      PrintVersion("pvsetup");
      return 0;
    }
  }
  return std::nullopt;
}

}  // namespace host
