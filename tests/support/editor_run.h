// The configuration editor run as a program on a simulated PC, in a directory of its
// own, with a script of what the sysop does.
#pragma once

#include <string>

#include "editor/run_editor.h"
#include "pc/sim/dos/dos.h"
#include "pc/sim/machine/machine.h"
#include "pc/sim/script.h"
#include "tests/support/temp_directory.h"
#include "tests/support/text_page.h"

namespace test {

class EditorRun {
 public:
  explicit EditorRun(int adapterKind = 7) : machine(sim::MachineOptions{.adapterKind = adapterKind}), script(machine) {}

  // Runs the editor with this command tail until it ends; its exit code.
  int Run(const std::string& tail = " palaver.cnf") { return machine.Run(editor::RunEditor, tail); }

  std::string Text(int row, int column, int length) const { return TextAt(machine, row, column, length); }
  std::string RowText(int row) const { return test::Row(machine, row); }
  uint8_t Attr(int row, int column) const { return AttrAt(machine, row, column); }

  TempDirectory directory;
  sim::Machine machine;
  sim::Script script;
};

}  // namespace test
