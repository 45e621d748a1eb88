// The simulated PC's side of the DOS harness: runs programs one after the other on the
// sim, in the current directory, as the DOSBox run's batch file does, with the keys of
// a key script; it keeps the script's snapshots as the typist does in DOSBox, and
// presses the keys a program asks for in XKEY.TXT through the keyboard interrupt, as
// the harness does on DOSBox's keyboard. The two runs can then be compared page for
// page and file for file.
//
//   dos_session SCRIPT "PROGRAM [ARGUMENTS]"...     PROGRAM: COMMAND, PVSETUP, TALKKEY, WAITKEY
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "chooser/run_talkkey.h"
#include "editor/run_editor.h"
#include "pc/sim/dos/dos.h"
#include "pc/sim/bios/keymap.h"
#include "pc/sim/machine/machine.h"
#include "pc/sim/script.h"
#include "tests/dos/key_script.h"
#include "tests/dos/script_steps.h"
#include "tests/dos/wait_key.h"

namespace {

const std::map<std::string, sim::Program> kPrograms = {{"COMMAND", sim::CommandInterpreter},
                                                       {"PVSETUP", editor::RunEditor},
                                                       {"TALKKEY", chooser::RunTalkKey},
                                                       {"WAITKEY", harness::WaitKey}};

std::string ReadFile(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WritePage(const std::string& name, const sim::Machine& machine) {
  auto page = machine.TextPage();
  std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(page.data()), page.size());
}

// A key by the name the harness gives xdotool: F1 to F10, Return, Escape, or the
// character a key types.
sim::Key KeyNamed(const std::string& name) {
  if (name.size() >= 2 && name[0] == 'F') return static_cast<sim::Key>(static_cast<int>(sim::Key::kF1) + std::stoi(name.substr(1)) - 1);
  if (name == "Return") return sim::Key::kEnter;
  if (name == "Escape") return sim::Key::kEsc;
  auto stroke = sim::KeystrokeFor(name.size() == 1 ? name[0] : '\0');
  if (!stroke || stroke->shift) throw std::invalid_argument("no key named " + name);
  return stroke->key;
}

// The script, and before each of its steps the keys a program has asked for.
class Session : public sim::Script {
 public:
  explicit Session(sim::Machine& machine) : Script(machine), machine_(machine) {}

  void WaitForKey(sim::Machine& machine) override {
    if (std::filesystem::exists("XKEY.TXT")) {
      std::istringstream names(ReadFile("XKEY.TXT"));
      std::filesystem::remove("XKEY.TXT");
      for (std::string name; names >> name;) machine_.keyboard().Tap(KeyNamed(name));
      return;
    }
    Script::WaitForKey(machine);
  }

 private:
  sim::Machine& machine_;
};

// The compiled steps as the sim's script: each happens when the program waits for a
// key, so a wait is a check of the screen at that point.
void Follow(const std::vector<uint8_t>& steps, sim::Machine& machine, sim::Script& script) {
  for (const keyscript::Step& step : keyscript::Steps(steps)) {
    std::string data(step.data);
    uint16_t word = step.word;
    switch (step.kind) {
      case keyscript::kKey:
        if (word == keyscript::kCtrlBreak) {
          script.Tap(sim::Key::kBreak, {sim::Key::kCtrl});
        } else if (word == keyscript::NamedKey("CtrlC")) {
          script.Tap(static_cast<sim::Key>(word >> 8), {sim::Key::kCtrl});
        } else if (word >> 8) {
          script.Tap(static_cast<sim::Key>(word >> 8));
        } else {
          script.Type(std::string(1, static_cast<char>(word)));
        }
        break;
      case keyscript::kWait:
        script.Then([&machine, data] {
          if (keyscript::PageShows(machine.TextPage(), data)) return;
          WritePage("FAILED.SCR", machine);
          std::ofstream("FAILED.TXT") << data;
          std::cerr << "dos_session: the screen does not show \"" << data << "\"\n";
          std::exit(1);
        });
        break;
      case keyscript::kTicks:
        script.Wait(word);
        break;
      case keyscript::kSnap:
        script.Then([&machine, data] { WritePage(data + ".SCR", machine); });
        break;
      case keyscript::kPace:
      case keyscript::kBusy:
        break;  // the sim takes each key in turn, whatever the pace
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: dos_session SCRIPT \"PROGRAM [ARGUMENTS]\"...\n";
    return 2;
  }
  std::vector<uint8_t> steps;
  try {
    // The typist's room for a script in DOSBox.
    steps = keyscript::CompileFile(argv[1], 4096);
  } catch (const std::invalid_argument& error) {
    std::cerr << "dos_session: " << error.what() << '\n';
    return 2;
  }

  sim::Machine machine;
  machine.dos().driveC() = sim::HostFolderDrive(std::filesystem::current_path().string());  // as DOSBox mounts it
  Session script(machine);
  Follow(steps, machine, script);
  for (int i = 2; i < argc; ++i) {
    std::string line = argv[i];
    std::string name = line.substr(0, line.find(' '));
    if (!kPrograms.count(name)) {
      std::cerr << "dos_session: no program " << name << '\n';
      return 2;
    }
    machine.Run(kPrograms.at(name), line.substr(name.size()));
  }
  std::cout << machine.dos().standardOutput();
  return 0;
}
