// A simulated PC on which TALKKEY is a program DOS can start, as a sysop starts it
// from the prompt, and a stand-in for the board host that reads the keys typed for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/sim/machine/machine.h"
#include "pc/sim/script.h"
#include "tests/support/text_page.h"

namespace test {

struct ChatRequestSeen {
  uint16_t flag = 0, day = 0;
  uint32_t time = 0;
  friend bool operator==(const ChatRequestSeen&, const ChatRequestSeen&) = default;
};

class TalkKeyPc {
 public:
  explicit TalkKeyPc(const sim::MachineOptions& options = {});

  // Runs "TALKKEY" with this command tail from a program at the prompt; what it wrote
  // to standard output.
  std::string Talkkey(const std::string& tail);
  // The exit code of the last run of TALKKEY.
  uint8_t lastExitCode() const { return lastExitCode_; }
  // The prefix of the copy that the last run of TALKKEY was.
  uint16_t lastTalkkeyPsp() const { return lastPsp_; }

  // The board host: draws a page of its own, then reads the keys typed for it through
  // the BIOS until a '#' (which the script types last); the keys it got before it, as
  // character and scan code words.
  std::vector<uint16_t> HostKeys();

  ChatRequestSeen ChatRequest();
  void SetEnvironment(const std::string& name, const std::string& value);

  sim::Machine machine;
  sim::Script script{machine};
  // The page the host drew, as it stood before the first key.
  Page hostPage{};

 private:
  uint16_t lastPsp_ = 0;
  uint8_t lastExitCode_ = 0xFF;
};

// The words the host gets for a text typed by the chooser: character, scan code 0.
std::vector<uint16_t> Typed(const std::string& text);
inline constexpr uint16_t kF10Typed = 0x4400;

}  // namespace test
