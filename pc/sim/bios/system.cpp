// The rest of the BIOS the programs meet: the equipment list (11h), the memory size
// (12h), the disk and serial services that this PC lacks (13h, 14h), the system services
// with DESQview's pause (15h) and the printers (17h).
#include <algorithm>
#include <iterator>

#include "pc/sim/bios/data_area.h"
#include "pc/sim/bios/bios.h"
#include "pc/sim/machine/kept_log.h"
#include "pc/sim/machine/machine.h"

namespace sim {
namespace {

constexpr uint8_t kTimeOut = 0x01;
constexpr size_t kKeptPaper = 1 << 20;
constexpr uint8_t kNotBusy = 0x80;

bool TakesCharacter(uint8_t status) { return (status & 0xB9) == 0x90; }

// LPT1 to LPT3 (DX 0 to 2) are the ports that 0040:0008 lists, as a program may have
// changed the list: an entry of 0 is no printer, and the BIOS returns at once with
// nothing changed. A listed port with no printer on it reads with all lines high.
constexpr uint8_t kEmptyPortStatus = 0xB0;

void PrinterService(Machine& machine, pc::Regs& r) {
  if (r.dx > 2) return;
  uint16_t port = machine.memory().Word(bda::At(static_cast<uint16_t>(bda::kPrinterPorts + 2 * r.dx)));
  if (port == 0) return;
  Printer empty;
  empty.status = kEmptyPortStatus;
  const uint16_t* attached = std::find(std::begin(kPrinterPortAddresses), std::end(kPrinterPortAddresses), port);
  Printer& printer = attached == std::end(kPrinterPortAddresses)
                         ? empty
                         : machine.printers()[static_cast<size_t>(attached - kPrinterPortAddresses)];
  switch (r.ah()) {
    case 0x00:
      if (TakesCharacter(printer.status)) {
        printer.received.push_back(r.al());
        KeepNewest(printer.received, kKeptPaper);
        r.SetAh(printer.status);
      } else {
        // A busy printer makes the BIOS give up after its wait.
        if (!(printer.status & kNotBusy)) machine.Busy(printer.timeOutTicks);
        r.SetAh(printer.status & kNotBusy ? printer.status : printer.status | kTimeOut);
      }
      break;
    case 0x01:
    case 0x02: r.SetAh(printer.status); break;
    default: Unsupported(r);
  }
}

void SystemService(Machine& machine, pc::Regs& r) {
  if (r.ax == 0x1000 && machine.desqview().present) {
    ++machine.desqview().pauses;
    return;
  }
  Unsupported(r);
}

}  // namespace

void InstallSystemBios(Machine& machine) {
  Memory& mem = machine.memory();
  // No disks or serial ports here: their services answer as a BIOS without the function,
  // never as a call that did its work.
  machine.SetVector(0x13, machine.PlaceService(kBiosSegment, [&machine](pc::Regs& r) {
    machine.Busy(machine.disk().accessTicks);
    Unsupported(r);
  }));
  machine.SetVector(0x14, machine.PlaceService(kBiosSegment, Unsupported));
  machine.SetVector(0x11, machine.PlaceService(kBiosSegment, [&mem](pc::Regs& r) { r.ax = mem.Word(bda::At(bda::kEquipment)); }));
  machine.SetVector(0x12, machine.PlaceService(kBiosSegment, [&mem](pc::Regs& r) { r.ax = mem.Word(bda::At(bda::kMemoryKiB)); }));
  machine.SetVector(0x15, machine.PlaceService(kBiosSegment, [&machine](pc::Regs& r) { SystemService(machine, r); }));
  machine.SetVector(0x17, machine.PlaceService(kBiosSegment, [&machine](pc::Regs& r) { PrinterService(machine, r); }));
}

}  // namespace sim
