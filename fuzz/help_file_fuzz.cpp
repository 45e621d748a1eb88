// Any bytes as the help file PVSETUP.HLP, and any topic shown from it: the editor
// checks the file at start-up and shows the topic in its window as it does for F1;
// whatever the file holds, the window opens, Esc closes it, and the page under it is
// back as it was.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "console/screen.h"
#include "editor/help_file.h"
#include "editor/help_viewer.h"
#include "pc/sim/machine/machine.h"
#include "pc/sim/script.h"

namespace {

// One machine and one folder for all runs, the folder the current one: the editor
// opens PVSETUP.HLP there.
struct Rig {
  std::filesystem::path folder = "/dev/shm/pvfuzz-help-" + std::to_string(getpid());
  sim::Machine machine;
  Rig() {
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
  }
  ~Rig() { std::filesystem::remove_all(folder); }
};

void Require(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rig rig;
  if (size == 0) return 0;
  // The first byte chooses the topic: a field of page 1 (1 to 17), or page 2.
  uint8_t topic = data[0] % 18;
  FILE* file = std::fopen("PVSETUP.HLP", "wb");
  if (file == nullptr) return 0;
  std::fwrite(data + 1, 1, size - 1, file);
  std::fclose(file);

  sim::Machine& machine = rig.machine;
  sim::Script script(machine);
  script.Tap(sim::Key::kEnter).Tap(sim::Key::kEsc);
  editor::Editor editor;
  editor.pageMode = 1;
  editor.currentPage = topic == 0 ? 2 : 1;
  editor.currentField = topic == 0 ? 1 : topic;
  auto pageBefore = machine.TextPage();
  machine.Run([&] {
    console::Begin();
    editor::OpenHelpFile(editor);
    editor::ShowHelp(editor);
    editor::CloseHelpFile(editor);
  });
  Require(script.Finished());
  Require(machine.TextPage() == pageBefore);
  Require(editor.pageMode == 1);
  return 0;
}
