#include "tests/chooser/talkkey_pc.h"

#include <algorithm>

#include "chooser/run_talkkey.h"
#include "pc/bios.h"
#include "pc/dos.h"
#include "pc/sim/dos/dos.h"

namespace test {

TalkKeyPc::TalkKeyPc(const sim::MachineOptions& options) : machine(options) {
  machine.InstallProgram("TALKKEY.COM", [this] {
    lastPsp_ = dos::CurrentPsp();
    chooser::RunTalkKey();
  });
}

std::string TalkKeyPc::Talkkey(const std::string& tail) {
  size_t before = machine.dos().standardOutput().size();
  lastExitCode_ = 0xFF;
  machine.Run([this, &tail] {
    dos::ShrinkToImage();
    dos::Result ran = dos::Exec("TALKKEY.COM", tail);
    if (ran.Ok()) lastExitCode_ = static_cast<uint8_t>(ran.value);
  });
  return machine.dos().standardOutput().substr(before);
}

std::vector<uint16_t> TalkKeyPc::HostKeys() {
  std::vector<uint16_t> keys;
  machine.Run([&] {
    DrawSomePage();
    hostPage = machine.TextPage();
    for (bios::Key key; (key = bios::ReadKey()).character != '#';) keys.push_back(static_cast<uint16_t>(key.scanCode << 8 | key.character));
  });
  return keys;
}

ChatRequestSeen TalkKeyPc::ChatRequest() {
  sim::Memory& memory = machine.memory();
  return {memory.Word({0x40, 0xF8}), memory.Word({0x40, 0xF2}), memory.Dword({0x40, 0xF4})};
}

void TalkKeyPc::SetEnvironment(const std::string& name, const std::string& value) {
  auto& environment = machine.dos().environment();
  std::erase_if(environment, [&name](const std::string& v) { return v.starts_with(name + "="); });
  environment.push_back(name + "=" + value);
}

std::vector<uint16_t> Typed(const std::string& text) {
  std::vector<uint16_t> words;
  for (char c : text) words.push_back(static_cast<uint8_t>(c));
  return words;
}

}  // namespace test
