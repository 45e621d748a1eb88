// Interrupt 09h turns the scan codes of port 60h into the shift flags at 0040:0017
// and the 16-word key buffer at 0040:001E; interrupt 16h reads that buffer.
#include "pc/sim/bios/data_area.h"
#include "pc/sim/bios/bios.h"
#include "pc/sim/bios/keymap.h"
#include "pc/sim/machine/machine.h"

namespace sim {
namespace {

constexpr uint8_t kRightShift = 0x01, kLeftShift = 0x02, kCtrl = 0x04, kAlt = 0x08;
constexpr uint8_t kGreyPrefix = 0x02;  // in 0040:0096
constexpr uint8_t kScrollLockMake = 0x46;

// The lock keys and Insert: the flag they toggle in 0040:0017 and the held bit in 0040:0018.
struct Toggle {
  uint8_t make;
  uint8_t flag;
};
constexpr Toggle kToggles[] = {{kScrollLockMake, 0x10}, {0x45, 0x20}, {0x3A, 0x40}, {0x52, 0x80}};

// The keypad's digit keys by make code, 47h (7) to 53h (.); -1 where there is none.
constexpr int8_t kKeypadDigits[] = {7, 8, 9, -1, 4, 5, 6, -1, 1, 2, 3, 0, -1};

int KeypadDigit(uint8_t make) { return make >= 0x47 && make <= 0x53 ? kKeypadDigits[make - 0x47] : -1; }

class KeyboardBios {
 public:
  explicit KeyboardBios(Machine& machine) : m_(machine), mem_(machine.memory()) {}

  // As an AT BIOS does: the keyboard waits while its code is read and handled, and
  // sends the next one only after the end of interrupt. Interrupts are enabled while the
  // code is handled, before the end of interrupt; a full buffer beeps after it.
  void HandleIrq(pc::Regs&) {
    m_.Out(0x64, KeyboardController::kDisableKeyboard);
    uint8_t code = m_.In(0x60);
    m_.EnableInterrupts();
    bool stored = Process(code);
    m_.DisableInterrupts();
    m_.Out(0x20, 0x20);
    m_.Out(0x64, KeyboardController::kEnableKeyboard);
    if (!stored) Beep(m_, kBufferFull);
  }

  void HandleService(pc::Regs& r) {
    switch (r.ah()) {
      case 0x00:
      case 0x10: r.ax = WaitForKey(r.ah() == 0x10); break;
      case 0x01:
      case 0x11: {
        auto key = Peek(r.ah() == 0x11);
        r.SetZero(!key);
        if (key) r.ax = *key;
        break;
      }
      case 0x02: r.SetAl(Flags()); break;
      case 0x12:
        r.SetAl(Flags());
        r.SetAh(mem_.Byte(bda::At(bda::kKeysHeld)));
        break;
      case 0x05: r.SetAl(Store(r.cx) ? 0 : 1); break;
      default: Unsupported(r);
    }
  }

 private:
  uint8_t Flags() const { return mem_.Byte(bda::At(bda::kShiftFlags)); }
  void SetFlags(uint8_t flags) { mem_.SetByte(bda::At(bda::kShiftFlags), flags); }

  // Handles a code; false when it typed a key that found the buffer full.
  bool Process(uint8_t code) {
    uint8_t mode = mem_.Byte(bda::At(bda::kKeyboardMode));
    if (code == 0xE0) {
      mem_.SetByte(bda::At(bda::kKeyboardMode), mode | kGreyPrefix);
      return true;
    }
    bool grey = mode & kGreyPrefix;
    mem_.SetByte(bda::At(bda::kKeyboardMode), mode & ~kGreyPrefix);
    bool released = code & 0x80;
    uint8_t make = code & 0x7F;

    if (uint8_t shift = ShiftBit(make, grey)) {
      SetFlags(released ? Flags() & ~shift : Flags() | shift);
      if (shift == kAlt && released) StoreAltKeypadCode();
      return true;
    }
    // Alt held and digits on the keypad type the character of that decimal code when
    // Alt is let go: how a PC types what its keys do not carry.
    int digit = grey ? -1 : KeypadDigit(make);
    if (digit >= 0 && (Flags() & (kAlt | kCtrl)) == kAlt) {
      pc::FarPtr typed = bda::At(bda::kAltKeypad);
      if (!released) mem_.SetByte(typed, static_cast<uint8_t>(mem_.Byte(typed) * 10 + digit));
      return true;
    }
    if (grey && (make == 0x2A || make == 0x36)) return true;  // the keyboard's own shift messages
    if (make == kScrollLockMake && (grey || (Flags() & kCtrl))) {
      if (!released) Break();
      return true;
    }
    // Keypad 0 that types a digit toggles nothing; released, Insert is up whatever the
    // shift state is by then.
    bool typesDigit = !grey && make == 0x52 && !released && KeypadGivesDigits();
    for (const Toggle& toggle : kToggles) {
      if (toggle.make != make || typesDigit) continue;
      uint8_t held = mem_.Byte(bda::At(bda::kKeysHeld));
      if (released) {
        mem_.SetByte(bda::At(bda::kKeysHeld), held & ~toggle.flag);
      } else if (!(held & toggle.flag)) {  // a held key repeats without toggling again
        mem_.SetByte(bda::At(bda::kKeysHeld), held | toggle.flag);
        SetFlags(Flags() ^ toggle.flag);
      }
      if (make != 0x52) return true;
    }
    if (released) return true;

    KeyTranslation codes = TranslationOf(make, grey);
    uint8_t flags = Flags();
    uint16_t key;
    if (flags & kAlt) {
      key = codes.alt;
    } else if (flags & kCtrl) {
      key = codes.ctrl;
    } else {
      bool shifted = flags & (kLeftShift | kRightShift);
      if (codes.letter && (flags & 0x40)) shifted = !shifted;
      if (codes.keypad && (flags & 0x20)) shifted = !shifted;
      key = shifted ? codes.shift : codes.normal;
    }
    return !key || Store(key);
  }

  // Ctrl+Break (Ctrl with Scroll Lock, or Pause): what was typed ahead goes, the break
  // is noted at 0040:0071 and announced through interrupt 1Bh, and a key of 0000h
  // takes the place of what went, as an AT BIOS does.
  void Break() {
    mem_.SetWord(bda::At(bda::kBufferHead), Pointer(bda::kBufferStart));
    mem_.SetWord(bda::At(bda::kBufferTail), Pointer(bda::kBufferStart));
    mem_.SetByte(bda::At(bda::kBreakFlag), 0x80);
    pc::Regs regs;
    m_.Interrupt(0x1B, regs);
    Store(0x0000);
  }

  void StoreAltKeypadCode() {
    pc::FarPtr typed = bda::At(bda::kAltKeypad);
    uint8_t character = mem_.Byte(typed);
    mem_.SetByte(typed, 0);
    if (character != 0) Store(character);
  }

  static uint8_t ShiftBit(uint8_t make, bool grey) {
    switch (make) {
      case 0x2A: return grey ? 0 : kLeftShift;
      case 0x36: return grey ? 0 : kRightShift;
      case 0x1D: return kCtrl;
      case 0x38: return kAlt;
      default: return 0;
    }
  }

  bool KeypadGivesDigits() const {
    uint8_t flags = Flags();
    return static_cast<bool>(flags & 0x20) != static_cast<bool>(flags & (kLeftShift | kRightShift));
  }

  uint16_t Pointer(uint16_t at) const { return mem_.Word(bda::At(at)); }
  uint16_t Next(uint16_t pointer) const {
    pointer = static_cast<uint16_t>(pointer + 2);
    return pointer >= Pointer(bda::kBufferEnd) ? Pointer(bda::kBufferStart) : pointer;
  }

  bool Store(uint16_t key) {
    uint16_t tail = Pointer(bda::kBufferTail);
    uint16_t next = Next(tail);
    if (next == Pointer(bda::kBufferHead)) return false;  // full: the key is lost
    mem_.SetWord(bda::At(tail), key);
    mem_.SetWord(bda::At(bda::kBufferTail), next);
    return true;
  }

  // The older services (00h, 01h) know nothing of the enhanced keyboard: a grey key
  // reads as its keypad twin, and keys that have no older code are dropped.
  static std::optional<uint16_t> ForOlderService(uint16_t key) {
    uint8_t scan = key >> 8, character = key & 0xFF;
    if (scan == 0xE0) return static_cast<uint16_t>((character == 0x2F ? 0x3500 : 0x1C00) | character);
    if (scan >= 0x85) return std::nullopt;
    if (character == 0xE0 && scan != 0) return static_cast<uint16_t>(scan << 8);
    return key;
  }

  std::optional<uint16_t> Peek(bool enhanced) {
    while (true) {
      uint16_t head = Pointer(bda::kBufferHead);
      if (head == Pointer(bda::kBufferTail)) {
        m_.NoteKeyboardPoll(false);
        return std::nullopt;
      }
      uint16_t key = mem_.Word(bda::At(head));
      auto found = enhanced ? std::optional<uint16_t>(key) : ForOlderService(key);
      if (found) {
        m_.NoteKeyboardPoll(true);
        return found;
      }
      mem_.SetWord(bda::At(bda::kBufferHead), Next(head));
    }
  }

  uint16_t WaitForKey(bool enhanced) {
    m_.EnableInterrupts();
    while (true) {
      if (auto key = Peek(enhanced)) {
        mem_.SetWord(bda::At(bda::kBufferHead), Next(Pointer(bda::kBufferHead)));
        return *key;
      }
      m_.Idle();
    }
  }

  Machine& m_;
  Memory& mem_;
};

}  // namespace

void InstallKeyboardBios(Machine& machine) {
  Memory& mem = machine.memory();
  mem.SetWord(bda::At(bda::kBufferHead), bda::kBuffer);
  mem.SetWord(bda::At(bda::kBufferTail), bda::kBuffer);
  mem.SetWord(bda::At(bda::kBufferStart), bda::kBuffer);
  mem.SetWord(bda::At(bda::kBufferEnd), bda::kBuffer + 32);
  auto bios = std::make_shared<KeyboardBios>(machine);
  machine.SetVector(0x09, machine.PlaceService(kBiosSegment, [bios](pc::Regs& r) { bios->HandleIrq(r); }));
  machine.SetVector(0x16, machine.PlaceService(kBiosSegment, [bios](pc::Regs& r) { bios->HandleService(r); }));
}

}  // namespace sim
