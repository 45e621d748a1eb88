#include "tests/chooser/kernel_fixture.h"

#include "chooser/kernel.h"
#include "pc/dos.h"

namespace test {

KernelFixture* KernelFixture::current_ = nullptr;

KernelFixture::KernelFixture() { current_ = this; }

KernelFixture::~KernelFixture() { current_ = nullptr; }

void KernelFixture::Routine() {
  KernelFixture& fixture = *current_;
  fixture.popUps.push_back({pc::StackPointer(), dos::GetProcess(), chooser::ownPsp.Get(), dos::GetDiskTransferAddress(),
                            fixture.machine.Ticks(), fixture.machine.InterruptsEnabled()});
  if (fixture.duringPopUp) fixture.duringPopUp();
}

void KernelFixture::InstallResident() {
  machine.InstallProgram("RESIDENT.COM", [this] {
    residentPsp_ = dos::CurrentPsp();
    StartAndHook(Routine);
    chooser::StayResident(pc::ProgramData().Plus(chooser::layout::kEnd));
  });
  machine.Run([] {
    dos::ShrinkToImage();
    dos::Exec("RESIDENT.COM", "");
  });
}

void StartAndHook(pc::Routine routine) {
  chooser::StartKernel();
  chooser::InstallHooks(chooser::kHotKey, routine);
}

void Unhook() {
  for (uint8_t vector = 0; vector < chooser::kHookedVectors; ++vector) {
    auto hooked = static_cast<chooser::HookedVector>(vector);
    dos::SetVector(chooser::kInterruptNumber[hooked], chooser::PreviousHandler(hooked).Get());
  }
}

void ComputeFor(uint64_t ticks) {
  sim::Machine& machine = sim::Machine::Current();
  uint64_t until = machine.Ticks() + ticks;
  while (machine.Ticks() < until) pc::idle();
}

uint16_t ReadKeyThroughBios(uint8_t function) {
  pc::Regs regs;
  regs.SetAh(function);
  pc::intr(0x16, regs);
  return regs.ax;
}

}  // namespace test
