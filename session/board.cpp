#include "session/board.h"

#include <array>
#include <string>

#include "console/clock.h"
#include "console/screen.h"
#include "pc/bios.h"
#include "pc/dos.h"
#include "pc/sim/dos/dos.h"
#include "pc/sim/machine/machine.h"

namespace session {
namespace {

constexpr TextAttr kTitleColour = 0x1F, kLogColour = 0x07, kLineColour = 0x0F, kStatusColour = 0x70,
                   kBusyColour = 0x4F, kKeysColour = 0x30;
constexpr int16_t kTitleRow = 1, kLogTop = 3, kLogBottom = 19, kLineRow = 21, kStatusRow = 23, kKeysRow = 24,
                  kHintRow = 25;
constexpr std::string_view kLinePrompt = " Command line: ";
constexpr size_t kLongestLine = 60;

constexpr uint8_t kBackspace = 0x08, kEnter = 0x0D, kEsc = 0x1B;
constexpr uint8_t kF5 = 0x3F, kF6 = 0x40, kF10 = 0x44;

// How long the slow disk takes for the read and the printer leaves the BIOS waiting:
// about three seconds, well beyond the second that a pop-up request waits.
constexpr uint32_t kBusyTicks = 55;
constexpr std::string_view kUserFile = "USERS";

void WriteRow(int16_t row, std::string_view text, TextAttr colour) {
  std::string padded(text.substr(0, 80));
  padded.resize(80, ' ');
  console::WriteText(padded, row, 1, colour);
}

std::string Hex(uint8_t value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[value >> 4], kDigits[value & 15], 'h'};
}

// A line at the foot of the log, with the time; the lines before move up.
void Log(std::string_view text) {
  bios::ScrollUp(1, kLogColour, kLogTop - 1, 0, kLogBottom - 1, 79);
  WriteRow(kLogBottom, " " + std::string(console::TimeText(console::ClockSeconds()).view()) + "  " + std::string(text),
           kLogColour);
}

enum class Busy { kNothing, kDisk, kPrinter };

void ShowStatus(Busy busy) {
  std::string disk = busy == Busy::kDisk ? "reading " + std::string(kUserFile) + " from a slow disk" : "idle";
  std::string printer = busy == Busy::kPrinter ? "does not answer" : "ready";
  std::string diskPart = " Disk: " + disk;
  diskPart.resize(40, ' ');
  WriteRow(kStatusRow, diskPart + "Printer LPT1: " + printer, kStatusColour);
  if (busy == Busy::kDisk) console::WriteText(disk, kStatusRow, 8, kBusyColour);
  if (busy == Busy::kPrinter) console::WriteText(printer, kStatusRow, 55, kBusyColour);
}

void ShowLine(const std::string& line) {
  WriteRow(kLineRow, std::string(kLinePrompt) + line, kLineColour);
  bios::SetCursorPosition(kLineRow - 1, static_cast<uint8_t>(kLinePrompt.size() + line.size()));
}

void DrawScreen() {
  console::SetColour(7, 0);
  console::ClearScreen();
  WriteRow(kTitleRow, " BOARD - bulletin board host, node 1                             Sysop's console", kTitleColour);
  WriteRow(kLogTop - 1, " Activity", kLogColour);
  ShowStatus(Busy::kNothing);
  WriteRow(kKeysRow, " F10 Sysop chat   F5 Slow disk read   F6 Printer that does not answer   Esc End",
           kKeysColour);
  WriteRow(kHintRow, " Type a line and press ENTER: the host shows each line it receives.", kKeysColour);
  Log("Waiting for the sysop's keys");
}

// The PC's disk made slow for as long as it lives: DOS's file calls wait in the BIOS.
struct SlowDisk {
  SlowDisk() { sim::Machine::Current().disk().accessTicks = kBusyTicks; }
  ~SlowDisk() { sim::Machine::Current().disk().accessTicks = 0; }
};

// LPT1 busy, keeping the BIOS waiting for its time-out, for as long as it lives.
struct MutePrinter {
  sim::Printer& printer = sim::Machine::Current().printers()[0];
  uint8_t status = printer.status;
  uint32_t timeOutTicks = printer.timeOutTicks;
  MutePrinter() {
    printer.status = 0x10;  // selected, busy
    printer.timeOutTicks = kBusyTicks;
  }
  ~MutePrinter() {
    printer.status = status;
    printer.timeOutTicks = timeOutTicks;
  }
};

void ReadUserFile() {
  ShowStatus(Busy::kDisk);
  Log("Reading the user file " + std::string(kUserFile) + " from a slow disk (about 3 seconds)");
  dos::Result opened;
  {
    SlowDisk slow;
    opened = dos::OpenFile(kUserFile, dos::Access::kRead, dos::Sharing::kDenyNone);
  }
  if (!opened.Ok()) {
    Log("No " + std::string(kUserFile) + " file here: nothing read");
  } else {
    auto handle = static_cast<uint16_t>(opened.value);
    uint32_t bytes = 0;
    std::array<uint8_t, 512> chunk;
    for (dos::Result got; (got = dos::ReadFile(handle, chunk)).Ok() && got.value > 0;) bytes += got.value;
    dos::CloseFile(handle);
    Log(std::string(kUserFile) + " read: " + std::to_string(bytes) + " bytes");
  }
  ShowStatus(Busy::kNothing);
}

void PrintOnMutePrinter() {
  ShowStatus(Busy::kPrinter);
  Log("Printing on LPT1, which does not answer (about 3 seconds)");
  uint8_t status;
  {
    MutePrinter mute;
    status = bios::PrintCharacter(0, '\f');
  }
  Log(status & 0x01 ? "LPT1 timed out: nothing printed" : "LPT1 took the page");
  ShowStatus(Busy::kNothing);
}

void HandleExtendedKey(uint8_t scanCode) {
  switch (scanCode) {
    case kF10: Log("F10: the sysop asks for a chat"); break;
    case kF5: ReadUserFile(); break;
    case kF6: PrintOnMutePrinter(); break;
    default: Log("A key with scan code " + Hex(scanCode) + ": no use here");
  }
}

}  // namespace

void RunBoard() {
  console::Begin();
  DrawScreen();
  std::string line;
  ShowLine(line);
  while (true) {
    bios::Key key = bios::ReadKey();
    // An extended key has no character; a grey one of an enhanced keyboard has E0h.
    if (key.character == 0 || (key.character == 0xE0 && key.scanCode != 0)) {
      HandleExtendedKey(key.scanCode);
    } else if (key.character == kEsc) {
      break;
    } else if (key.character == kEnter) {
      Log(line.empty() ? "Received an empty line" : "Received: " + line);
      line.clear();
    } else if (key.character == kBackspace) {
      if (!line.empty()) line.pop_back();
    } else if (key.character >= 0x20 && line.size() < kLongestLine) {
      line.push_back(static_cast<char>(key.character));
    }
    ShowLine(line);
  }
  console::SetColour(7, 0);
  console::ClearScreen();
}

}  // namespace session
