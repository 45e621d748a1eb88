// What the simulated PC's busiest paths cost on the host: a timer tick through the BIOS
// handler, a key from its scan codes into the BIOS buffer, and a software interrupt
// through the seam. The tick and the key are measured as they are and again through
// the chooser's resident kernel (argument 1), whose handlers see every one of them.
// Each is repeated and reported with its minimum and median.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "pc/pc.h"
#include "pc/sim/machine/keyboard.h"
#include "pc/sim/machine/machine.h"
#include "tests/chooser/kernel_fixture.h"

namespace {

constexpr pc::FarPtr kBufferHead{0x40, 0x1A};
constexpr pc::FarPtr kBufferTail{0x40, 0x1C};

double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// IRQ 0 raised, delivered, and the BIOS's interrupt 08h counting the tick, calling
// interrupt 1Ch and ending the interrupt.
void TimerTick(benchmark::State& state) {
  test::KernelFixture pc;
  if (state.range(0)) pc.InstallResident();
  for (auto _ : state) pc.machine.PassToNextTick();
  benchmark::DoNotOptimize(pc::PeekWord({0x40, 0x6C}));
}

// A key pressed and released: two scan codes through port 60h and IRQ 1 into the BIOS
// keyboard handler, which stores the key. The buffer is emptied again each time.
void KeyPress(benchmark::State& state) {
  test::KernelFixture pc;
  if (state.range(0)) pc.InstallResident();
  constexpr auto kA = static_cast<sim::Key>(0x1E);
  for (auto _ : state) {
    pc.machine.keyboard().Tap(kA);
    pc.machine.DeliverInterrupts();
    pc::PokeWord(kBufferHead, pc::PeekWord(kBufferTail));
  }
}

// One pc::intr call: the BIOS's tick count (interrupt 1Ah, 00h).
void BiosCall(benchmark::State& state) {
  sim::Machine machine;
  for (auto _ : state) {
    pc::Regs regs;
    pc::intr(0x1A, regs);
    benchmark::DoNotOptimize(regs.dx);
  }
}

// One pc::intr call into DOS, with its InDOS bookkeeping: the current process (62h).
void DosCall(benchmark::State& state) {
  sim::Machine machine;
  for (auto _ : state) {
    pc::Regs regs;
    regs.ax = 0x6200;
    pc::intr(0x21, regs);
    benchmark::DoNotOptimize(regs.bx);
  }
}

}  // namespace

BENCHMARK(TimerTick)->Arg(0)->Arg(1)->Repetitions(10)->ComputeStatistics("min", Minimum)->ReportAggregatesOnly();
BENCHMARK(KeyPress)->Arg(0)->Arg(1)->Repetitions(10)->ComputeStatistics("min", Minimum)->ReportAggregatesOnly();
BENCHMARK(BiosCall)->Repetitions(10)->ComputeStatistics("min", Minimum)->ReportAggregatesOnly();
BENCHMARK(DosCall)->Repetitions(10)->ComputeStatistics("min", Minimum)->ReportAggregatesOnly();

BENCHMARK_MAIN();
