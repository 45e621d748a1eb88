// The typist's installing and removing runs, left behind when it stays resident.
#include <array>
#include <string_view>

#include "pc/dos.h"
#include "tests/dos/key_script.h"
#include "tests/dos/typist.h"

namespace typist {
namespace {

std::array<uint8_t, 4096> scriptText;
std::array<uint8_t, 4096> steps;
std::array<uint8_t, kPageBytes> page;

void Say(std::string_view text) {
  dos::WriteStdout(text);
  dos::WriteStdout("\r\n");
}

uint16_t Allocate(uint16_t paragraphs) {
  dos::Result block = dos::AllocateMemory(paragraphs);
  return block.Ok() ? static_cast<uint16_t>(block.value) : 0;
}

[[noreturn]] void Install(std::string_view file, pc::FarPtr stackTop) {
  dos::ShrinkToImage();
  dos::Result opened = dos::OpenFile(file, dos::Access::kRead, dos::Sharing::kDenyNone);
  if (!opened.Ok()) {
    Say("TYPIST: no script file");
    dos::Exit(1);
  }
  auto handle = static_cast<uint16_t>(opened.value);
  dos::Result read = dos::ReadFile(handle, scriptText);
  dos::CloseFile(handle);
  keyscript::Compiled compiled = keyscript::Compile(
      {reinterpret_cast<const char*>(scriptText.data()), static_cast<size_t>(read.value)}, steps);
  if (compiled.badLine != 0 || read.value == scriptText.size()) {
    Say("TYPIST: the script has a line that is not a step, or is too long");
    dos::Exit(1);
  }

  State state;
  state.mark = kMark;
  state.ownStack = stackTop;
  state.ownPsp = dos::CurrentPsp();
  state.scriptLength = compiled.length;
  state.script = Allocate(static_cast<uint16_t>((compiled.length + 15) / 16));
  state.snapshots = Allocate(static_cast<uint16_t>(compiled.snapshots * kPageParagraphs));
  if (state.script == 0 || (compiled.snapshots != 0 && state.snapshots == 0)) {
    Say("TYPIST: not enough memory");
    dos::Exit(1);
  }
  pc::WriteFar({state.script, 0}, std::span(steps).first(compiled.length));
  state.previousTimer = dos::GetVector(0x08);
  StoreState(pc::ProgramData(), state);
  dos::SetVector(0x08, pc::HandlerAddress(Timer));

  dos::KeepResident(0, pc::ImageParagraphs());
}

// Writes the resident copy's snapshots, each under the name its snap step gives.
void WriteSnapshots(const State& state) {
  uint16_t taken = 0;
  for (uint16_t at = 0; at < state.scriptLength && taken < state.snapshotsTaken;) {
    uint8_t length = pc::PeekByte({state.script, static_cast<uint16_t>(at + 1)});
    if (pc::PeekByte({state.script, at}) == keyscript::kSnap) {
      std::array<char, keyscript::kNameLength + 5> name{};
      pc::ReadFar({state.script, static_cast<uint16_t>(at + keyscript::kStepHeader)},
                  {reinterpret_cast<uint8_t*>(name.data()), length});
      std::string_view(".SCR").copy(name.data() + length, 4);
      pc::ReadFar({static_cast<uint16_t>(state.snapshots + taken++ * kPageParagraphs), 0}, page);
      dos::Result created = dos::CreateFile({name.data(), length + 4u}, 0);
      if (created.Ok()) {
        dos::WriteFile(static_cast<uint16_t>(created.value), page);
        dos::CloseFile(static_cast<uint16_t>(created.value));
      }
    }
    at = static_cast<uint16_t>(at + keyscript::kStepHeader + length);
  }
}

[[noreturn]] void Remove() {
  pc::FarPtr timer = dos::GetVector(0x08);
  pc::FarPtr data{timer.segment, pc::ProgramData().offset};
  if (timer.offset != pc::HandlerAddress(Timer).offset || pc::PeekWord(data) != kMark) {
    Say("TYPIST: not resident, or another program took the timer after it");
    dos::Exit(1);
  }
  State state = LoadState(data);
  WriteSnapshots(state);
  dos::SetVector(0x08, state.previousTimer);
  pc::PokeWord(data, 0);
  if (state.snapshots != 0) dos::FreeMemory(state.snapshots);
  dos::FreeMemory(state.script);
  dos::FreeMemory(pc::PeekWord({state.ownPsp, 0x2C}));
  dos::FreeMemory(state.ownPsp);
  Say(state.failed ? "TYPIST: a wait timed out" : state.next < state.scriptLength ? "TYPIST: the script did not end"
                                                                                 : "TYPIST: done");
  dos::Exit(0);
}

}  // namespace
}  // namespace typist

extern "C" void pc_dos_program() {
  pc::FarPtr stackTop = pc::StackPointer();
  std::array<uint8_t, 127> tail;
  uint8_t length = dos::CommandTail(tail);
  std::string_view line(reinterpret_cast<const char*>(tail.data()), length);
  // Blanks around the word: FreeDOS's command interpreter leaves the one before a
  // redirection in the tail.
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  if (line == "/D" || line == "/d") typist::Remove();
  typist::Install(line, stackTop);
}
