// A drive that is not ready, as DOS meets it: its critical-error handler asked with the
// critical-error flag set and InDOS at 0, DOS's own question "Abort, Retry, Fail?" and
// what each answer does.
#include <gtest/gtest.h>

#include <string>

#include "pc/dos.h"
#include "pc/pc.h"
#include "pc/sim/dos/dos.h"
#include "pc/sim/machine/machine.h"
#include "pc/sim/script.h"

namespace {

using sim::Machine;

constexpr uint16_t kFailedOnCriticalError = 83;
constexpr uint16_t kEndedByCriticalError = 0x0200;  // 4Dh: ended on "Abort", exit code 0

struct Opened {
  uint16_t how = 0xFFFF;  // what 4Dh told of the child
  bool wentOn = false;
  dos::Result result;
};

// A child program opens a file on drive A:, with the keys typed at DOS's question.
Opened OpenOnDriveA(Machine& machine, const std::string& answers) {
  sim::Script script(machine);
  script.Type(answers);
  Opened opened;
  machine.InstallProgram("C:\\CHILD.COM", [&] {
    opened.result = dos::OpenFile("A:\\USERS", dos::Access::kRead, dos::Sharing::kDenyNone);
    opened.wentOn = true;
  });
  machine.Run([&] {
    dos::ShrinkToImage();
    opened.how = static_cast<uint16_t>(dos::Exec("C:\\CHILD.COM", "").value);
  });
  return opened;
}

TEST(CriticalError, DosAsksAndDoesAsItIsAnswered) {
  struct Case {
    const char* answers;
    bool wentOn;
    uint16_t how;
    int questions;
  };
  const Case kCases[] = {{"f", true, 0, 1}, {"rrf", true, 0, 3}, {"a", false, kEndedByCriticalError, 1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.answers);
    Machine machine;
    Opened opened = OpenOnDriveA(machine, c.answers);
    EXPECT_EQ(opened.wentOn, c.wentOn);
    EXPECT_EQ(opened.how, c.how);
    if (c.wentOn) {
      EXPECT_EQ(opened.result.error, kFailedOnCriticalError);
    }
    const std::string& output = machine.dos().standardOutput();
    EXPECT_NE(output.find("Not ready reading drive A\r\n"), std::string::npos) << output;
    size_t questions = 0;
    for (size_t at = 0; (at = output.find("Abort, Retry, Fail?", at)) != std::string::npos; ++at) ++questions;
    EXPECT_EQ(questions, static_cast<size_t>(c.questions));
  }
}

// What the handler finds: the critical-error flag set and DOS not busy; and DOS lets no
// resident program in through interrupt 28h while its question waits.
struct Seen {
  uint8_t criticalError = 0xFF, inDos = 0xFF;
  int idleCalls = 0;
};
Seen seen;
pc::FarPtr dosQuestion, previousIdle;

pc::HandlerEnd LookAndAsk(pc::Regs&) {
  pc::Regs address;
  address.ax = 0x3400;
  pc::intr(0x21, address);
  seen.inDos = pc::PeekByte({address.es, address.bx});
  seen.criticalError = pc::PeekByte({address.es, static_cast<uint16_t>(address.bx - 1)});
  return pc::PassOn(dosQuestion);
}

pc::HandlerEnd CountIdle(pc::Regs&) {
  ++seen.idleCalls;
  return pc::PassOn(previousIdle);
}

TEST(CriticalError, TheHandlerRunsWithTheFlagSetOutsideDosAndNoIdleInterrupt) {
  Machine machine;
  seen = {};
  sim::Script script(machine);
  script.Wait(5).Type("f");
  machine.Run([] {
    dosQuestion = dos::GetVector(0x24);
    previousIdle = dos::GetVector(0x28);
    dos::SetVector(0x24, pc::HandlerAddress(LookAndAsk));
    dos::SetVector(0x28, pc::HandlerAddress(CountIdle));
    dos::OpenFile("A:\\USERS", dos::Access::kRead, dos::Sharing::kDenyNone);
    dos::SetVector(0x28, previousIdle);
  });
  EXPECT_EQ(seen.criticalError, 1);
  EXPECT_EQ(seen.inDos, 0);
  EXPECT_EQ(seen.idleCalls, 0);
  EXPECT_EQ(pc::PeekByte({sim::Dos::kDataSegment, sim::Dos::kCriticalErrorFlag}), 0) << "cleared afterwards";
}

}  // namespace
