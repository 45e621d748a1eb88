// The machine powered on: its BIOS and its DOS put into memory, and the few things the
// machine asks of them (the date, which program owns a piece of memory, starting a
// program). The machine's parts know nothing of either; this is where they meet.
#include <memory>

#include "pc/sim/bios/bios.h"
#include "pc/sim/bios/data_area.h"
#include "pc/sim/dos/dos.h"
#include "pc/sim/machine/machine.h"

namespace sim {
namespace {

constexpr uint16_t kBiosSegment = 0xF000;
constexpr pc::FarPtr kIretStub{kBiosSegment, 0xFF53};

}  // namespace

Machine::Machine(const MachineOptions& options) : dos_(std::make_unique<Dos>(*this)), previous_(current_) {
  current_ = this;
  PowerOn(options);
}

Machine::~Machine() { current_ = previous_; }

void Machine::PowerOn(const MachineOptions& options) {
  PlaceProgramCode(kIretStub, [](pc::Regs&) { return pc::kReturnFromInterrupt; }, 0);
  for (int n = 0; n < 256; ++n) SetVector(static_cast<uint8_t>(n), kIretStub);
  memory_.SetWord(bda::At(bda::kMemoryKiB), 640);
  memory_.SetWord(bda::At(bda::kSerialPorts), SerialPort::kBase);
  for (uint16_t i = 0; i < 3; ++i)
    memory_.SetWord(bda::At(static_cast<uint16_t>(bda::kPrinterPorts + 2 * i)), kPrinterPortAddresses[i]);
  InstallBiosServices(*this);
  SetAdapter(options.adapterKind);
  dos_->Start();
  SetClock(options.year, static_cast<uint8_t>(options.month), static_cast<uint8_t>(options.day), options.hour,
           options.minute, options.second);
}

void Machine::SetAdapter(int kind) {
  adapter_ = &AdapterOfKind(kind);
  bool mono = adapter_->mode == 7;
  // Equipment word: three printers, one serial port, and the initial video mode in bits 4-5.
  memory_.SetWord(bda::At(bda::kEquipment), static_cast<uint16_t>(0xC200 | (mono ? 0x30 : 0x20)));
  memory_.SetByte(bda::At(bda::kVideoMode), adapter_->mode);
  memory_.SetWord(bda::At(bda::kColumns), 80);
  memory_.SetWord(bda::At(bda::kPageSize), 0x1000);
  memory_.SetWord(bda::At(bda::kCrtcPort), adapter_->crtcPort);
  memory_.SetByte(bda::At(bda::kRows), 24);
  memory_.SetWord(bda::At(bda::kCursorShape), mono ? 0x0B0C : 0x0607);
  memory_.SetWord(bda::At(bda::kCursorPosition), 0);
  for (uint16_t cell = 0; cell < 2000; ++cell) memory_.SetWord({adapter_->TextSegment(), uint16_t(cell * 2)}, 0x0720);
}

void Machine::SetClock(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second) {
  dos_->SetDate(year, month, day);
  uint64_t seconds = hour * 3600u + minute * 60u + second;
  // The first tick at or after that second, so that the clock reads back the time set
  // and not the second before it.
  memory_.SetDword(bda::At(bda::kTickCount), static_cast<uint32_t>(bda::FirstTickOf(seconds * 100)));
  memory_.SetByte(bda::At(bda::kMidnight), 0);
}

bool Machine::Orphaned(uint32_t linear, const PlacedCode& placed) const {
  return placed.owner != 0 && dos_->arena().OwnerAt(static_cast<uint16_t>(linear >> 4)) != placed.owner;
}

void Machine::InstallProgram(std::string_view path, Program program) { dos_->InstallProgram(path, std::move(program)); }

int Machine::Run(const Program& program, std::string_view tail) { return dos_->RunProgram(program, "PROGRAM", tail); }

int Machine::RunPrimaryShell(const Program& shell, std::string_view tail) {
  return dos_->RunProgram(shell, "COMMAND", tail, Dos::kPrimaryShell);
}

}  // namespace sim
