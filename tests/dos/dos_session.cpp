// The simulated PC's side of the DOS harness: runs a program on the sim in the
// current directory with the keys of a key script, keeping its snapshots as the
// typist does in DOSBox, so that the two runs can be compared page for page and
// file for file.
//
//   dos_session SCRIPT PROGRAM [ARGUMENTS...]     PROGRAM: pvsetup
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "editor/run_editor.h"
#include "pc/sim/dos.h"
#include "pc/sim/machine.h"
#include "pc/sim/script.h"
#include "tests/dos/key_script.h"

namespace {

const std::map<std::string, sim::Program> kPrograms = {{"pvsetup", editor::RunEditor}};

void WritePage(const std::string& name, const sim::Machine& machine) {
  auto page = machine.TextPage();
  std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(page.data()), page.size());
}

bool PageShows(const sim::Machine& machine, const std::string& text) {
  auto page = machine.TextPage();
  std::string characters;
  for (size_t i = 0; i < page.size(); i += 2) characters.push_back(static_cast<char>(page[i]));
  return characters.find(text) != std::string::npos;
}

// The compiled steps as the sim's script: each happens when the program waits for a
// key, so a wait is a check of the screen at that point.
void Follow(const std::vector<uint8_t>& steps, sim::Machine& machine, sim::Script& script) {
  for (size_t at = 0; at < steps.size(); at += keyscript::kStepHeader + steps[at + 1]) {
    std::string data(reinterpret_cast<const char*>(&steps[at + keyscript::kStepHeader]), steps[at + 1]);
    auto word = static_cast<uint16_t>(steps[at + keyscript::kStepHeader] | steps[at + keyscript::kStepHeader + 1] << 8);
    switch (steps[at]) {
      case keyscript::kKey:
        if (word >> 8) {
          script.Tap(static_cast<sim::Key>(word >> 8));
        } else {
          script.Type(std::string(1, static_cast<char>(word)));
        }
        break;
      case keyscript::kWait:
        script.Then([&machine, data] {
          if (PageShows(machine, data)) return;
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
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || !kPrograms.count(argv[2])) {
    std::cerr << "usage: dos_session SCRIPT pvsetup [ARGUMENTS...]\n";
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<uint8_t> steps(4096);
  keyscript::Compiled compiled = keyscript::Compile(text, steps);
  if (!file || compiled.badLine != 0) {
    std::cerr << "dos_session: " << argv[1] << ": no script, or line " << compiled.badLine << " is not a step\n";
    return 2;
  }
  steps.resize(compiled.length);

  std::string tail;
  for (int i = 3; i < argc; ++i) tail += std::string(" ") + argv[i];
  sim::Machine machine;
  sim::Script script(machine);
  Follow(steps, machine, script);
  int code = machine.Run(kPrograms.at(argv[2]), tail);
  std::cout << machine.dos().standardOutput();
  return code;
}
