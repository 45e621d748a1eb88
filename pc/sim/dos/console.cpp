// DOS's keyboard input functions (01h, 06h, 07h, 08h, 0Ah, 0Bh, 0Ch). Like DOS's
// console driver they read the keyboard through interrupt 16h, by way of the vector
// table, and raise interrupt 28h while they wait, so that resident programs see both.
// All but 06h and 07h take a Ctrl-C as the end of the call (control_c.cpp).
#include <algorithm>
#include <string>

#include "pc/sim/dos/dos.h"

namespace sim {
namespace {

constexpr uint8_t kBackspace = 0x08, kEnter = 0x0D, kEscape = 0x1B, kBell = 0x07, kControlC = 0x03;

}  // namespace

bool Dos::CharacterReady() {
  if (pendingScanCode_) return true;
  pc::Regs key;
  key.ax = 0x0100;
  m_.Interrupt(0x16, key);
  return !key.Zero();
}

uint8_t Dos::WaitForCharacter(bool checked) {
  bool wasEnabled = m_.InterruptsEnabled();
  m_.EnableInterrupts();
  while (!CharacterReady()) {
    // No resident program is let in while a critical error's question waits.
    if (m_.memory().Byte({kDataSegment, kCriticalErrorFlag}) == 0) {
      pc::Regs idle;
      m_.Interrupt(0x28, idle);
    }
    m_.Idle();
  }
  if (!wasEnabled) m_.DisableInterrupts();
  if (checked && breakPending_) ControlCFound();
  if (pendingScanCode_) {  // the second half of an extended key
    uint8_t scan = pendingScanCode_;
    pendingScanCode_ = 0;
    return scan;
  }
  pc::Regs key;
  m_.Interrupt(0x16, key);
  if (checked && key.al() == kControlC) ControlCFound();
  if (key.al() == 0) pendingScanCode_ = key.ah();
  return key.al();
}

uint16_t Dos::ReadConsoleDevice(pc::FarPtr into, uint16_t room) {
  std::string line;
  while (true) {
    pc::Regs key;
    m_.Interrupt(0x16, key);
    uint8_t c = key.al();
    if (c == kEnter) break;
    if (c == kControlC) ControlCFound();
    if (c == kBackspace) {
      if (line.empty()) continue;
      line.pop_back();
      for (uint8_t echo : {kBackspace, uint8_t(' '), kBackspace}) WriteConsole(echo);
    } else if (c != 0) {
      line.push_back(static_cast<char>(c));
      WriteConsole(c);
    }
  }
  line += "\r\n";
  WriteConsole(kEnter);
  WriteConsole('\n');
  auto count = static_cast<uint16_t>(std::min<size_t>(line.size(), room));
  for (uint16_t i = 0; i < count; ++i) m_.memory().SetByte(into.Plus(i), static_cast<uint8_t>(line[i]));
  return count;
}

// Buffered input into DS:DX: the room at offset 0, the count at 1, the characters from
// 2 with a CR after them. Backspace takes back a character, Esc the whole line, and a
// key that does not fit rings the bell.
void Dos::ReadLine(pc::FarPtr buffer) {
  Memory& mem = m_.memory();
  uint8_t room = mem.Byte(buffer);
  if (room == 0) return;
  uint8_t count = 0;
  while (true) {
    uint8_t c = WaitForCharacter(true);
    if (c == 0) {
      WaitForCharacter(true);  // an extended key has no place in a line
    } else if (c == kEnter) {
      break;
    } else if (c == kBackspace) {
      if (count > 0) {
        --count;
        for (uint8_t echo : {kBackspace, uint8_t(' '), kBackspace}) WriteConsole(echo);
      }
    } else if (c == kEscape) {
      count = 0;
      for (uint8_t echo : {uint8_t('\\'), kEnter, uint8_t('\n')}) WriteConsole(echo);
    } else if (count + 1 < room) {
      mem.SetByte(buffer.Plus(static_cast<uint16_t>(2 + count++)), c);
      WriteConsole(c);
    } else {
      WriteConsole(kBell);
    }
  }
  mem.SetByte(buffer.Plus(1), count);
  mem.SetByte(buffer.Plus(static_cast<uint16_t>(2 + count)), kEnter);
  WriteConsole(kEnter);
}

bool Dos::HandleKeyboardInput(pc::Regs& r) {
  switch (r.ah()) {
    case 0x01: {
      uint8_t c = WaitForCharacter(true);
      r.SetAl(c);
      if (c != 0) WriteConsole(c);
      return true;
    }
    case 0x06: {
      if (r.dl() != 0xFF) {
        WriteConsole(r.dl());
        return true;
      }
      bool ready = CharacterReady();
      r.SetZero(!ready);
      r.SetAl(ready ? WaitForCharacter(false) : 0);
      return true;
    }
    case 0x07: r.SetAl(WaitForCharacter(false)); return true;
    case 0x08: r.SetAl(WaitForCharacter(true)); return true;
    case 0x0A: ReadLine({r.ds, r.dx}); return true;
    case 0x0B:
      CheckForControlC();
      r.SetAl(CharacterReady() ? 0xFF : 0x00);
      return true;
    case 0x0C: {
      // Empties the type-ahead, then reads as the function in AL does.
      pendingScanCode_ = 0;
      while (CharacterReady()) WaitForCharacter(false);
      uint8_t function = r.al();
      if (function != 0x01 && function != 0x06 && function != 0x07 && function != 0x08 && function != 0x0A) return true;
      r.SetAh(function);
      return HandleKeyboardInput(r);
    }
    default: return false;
  }
}

}  // namespace sim
