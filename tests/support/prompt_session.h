// A simulated PC whose drive C: is a fresh folder, the current one, at the primary
// command interpreter's prompt: the script's keys are typed there, then EXIT.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/sim/dos/dos.h"
#include "pc/sim/machine/machine.h"
#include "pc/sim/script.h"
#include "tests/support/temp_directory.h"
#include "tests/support/text_page.h"

namespace test {

struct PromptSession {
  TempDirectory directory;
  sim::Machine machine;
  sim::Script script{machine};

  PromptSession() { machine.dos().driveC() = sim::HostFolderDrive(directory.path()); }

  void Run() {
    script.Type("exit\r");
    machine.RunPrimaryShell(sim::CommandInterpreter, "/P");
    EXPECT_TRUE(script.Finished());
  }
  std::string Output() { return machine.dos().standardOutput(); }
  // A row of the screen, without the blanks at its end.
  std::string Row(int row) const {
    std::string text = test::Row(machine, row);
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  // The rows below the last one that shows the command line `line` after the prompt,
  // down to the next prompt.
  std::vector<std::string> RowsAfter(const std::string& line) const {
    std::vector<std::string> rows;
    bool below = false;
    for (int row = 1; row <= 25; ++row) {
      std::string text = Row(row);
      if (text == "C:\\>" + line) {
        rows.clear();
        below = true;
      } else if (below && text == "C:\\>") {
        break;
      } else if (below) {
        rows.push_back(text);
      }
    }
    return rows;
  }
};

}  // namespace test
