// Interrupt 10h: the text modes, the cursor, scrolling, the teletype, the adapter
// identification calls, and DESQview's shadow buffer call.
#include <algorithm>

#include "pc/sim/bios/data_area.h"
#include "pc/sim/bios/bios.h"
#include "pc/sim/machine/machine.h"

namespace sim {
namespace {

class VideoBios {
 public:
  explicit VideoBios(Machine& machine) : m_(machine), mem_(machine.memory()) {}

  void Handle(pc::Regs& r) {
    switch (r.ah()) {
      case 0x00: SetMode(r.al()); break;
      case 0x01: mem_.SetWord(bda::At(bda::kCursorShape), r.cx); break;
      case 0x02: SetCursor(r.dh(), r.dl()); break;
      case 0x03:
        r.dx = static_cast<uint16_t>(Row() << 8 | Column());
        r.cx = mem_.Word(bda::At(bda::kCursorShape));
        break;
      case 0x05: break;  // only page 0 exists
      case 0x06: Scroll(r, +1); break;
      case 0x07: Scroll(r, -1); break;
      case 0x08: r.ax = mem_.Word(Cell(Row(), Column())); break;
      case 0x09:
      case 0x0A: WriteAtCursor(r); break;
      case 0x0E: Teletype(r.al()); break;
      case 0x0F:
        r.ax = static_cast<uint16_t>(80 << 8 | mem_.Byte(bda::At(bda::kVideoMode)));
        r.SetBh(0);
        break;
      case 0x12: EgaInformation(r); break;
      case 0x1A: DisplayCombination(r); break;
      case 0xFE:  // DESQview: the shadow buffer of the window
        if (m_.desqview().present) {
          r.es = m_.desqview().shadowSegment;
          r.di = 0;
        }
        break;
      case 0xFF: break;  // DESQview: update the window from the shadow buffer
      default: Unsupported(r);
    }
  }

 private:
  // BIOS output goes where a person sees it: under DESQview the window's buffer.
  uint16_t Segment() const { return m_.VisiblePage().segment; }
  pc::FarPtr Cell(int row, int column) const { return {Segment(), static_cast<uint16_t>((row * 80 + column) * 2)}; }
  uint8_t Row() const { return mem_.Byte(bda::At(bda::kCursorPosition + 1)); }
  uint8_t Column() const { return mem_.Byte(bda::At(bda::kCursorPosition)); }
  void SetCursor(uint8_t row, uint8_t column) {
    mem_.SetByte(bda::At(bda::kCursorPosition), column);
    mem_.SetByte(bda::At(bda::kCursorPosition + 1), row);
  }

  void SetMode(uint8_t mode) {
    uint8_t text = mode & 0x7F;
    if (text != 2 && text != 3 && text != 7) return;
    mem_.SetByte(bda::At(bda::kVideoMode), text);
    if (!(mode & 0x80)) Blank(0, 0, 24, 79, 0x07);
    SetCursor(0, 0);
  }

  void Blank(int top, int left, int bottom, int right, uint8_t attribute) {
    for (int row = top; row <= bottom; ++row)
      for (int column = left; column <= right; ++column) mem_.SetWord(Cell(row, column), uint16_t(attribute << 8 | ' '));
  }

  // 06h (up, direction +1) and 07h (down, -1): AL lines, 0 blanks the whole window.
  void Scroll(const pc::Regs& r, int direction) {
    int top = r.ch(), left = r.cl(), bottom = std::min<int>(r.dh(), 24), right = std::min<int>(r.dl(), 79);
    if (top > bottom || left > right) return;
    int height = bottom - top + 1;
    int lines = r.al() == 0 || r.al() >= height ? height : r.al();
    for (int i = 0; i < height - lines; ++i) {
      int to = direction > 0 ? top + i : bottom - i;
      int from = to + direction * lines;
      for (int column = left; column <= right; ++column) mem_.SetWord(Cell(to, column), mem_.Word(Cell(from, column)));
    }
    if (direction > 0) {
      Blank(bottom - lines + 1, left, bottom, right, r.bh());
    } else {
      Blank(top, left, top + lines - 1, right, r.bh());
    }
  }

  void WriteAtCursor(const pc::Regs& r) {
    int cell = Row() * 80 + Column();
    for (uint16_t i = 0; i < r.cx && cell < 2000; ++i, ++cell) {
      pc::FarPtr at{Segment(), static_cast<uint16_t>(cell * 2)};
      mem_.SetByte(at, r.al());
      if (r.ah() == 0x09) mem_.SetByte(at.Plus(1), r.bl());
    }
  }

  void Teletype(uint8_t character) {
    int row = Row(), column = Column();
    switch (character) {
      case 0x07: Beep(m_, kBell); return;
      case 0x08: column = std::max(column - 1, 0); break;
      case 0x0A: ++row; break;
      case 0x0D: column = 0; break;
      default:
        mem_.SetByte(Cell(row, column), character);
        if (++column == 80) {
          column = 0;
          ++row;
        }
    }
    if (row > 24) {
      // The new line takes the attribute of the cell the cursor stands on.
      pc::Regs scroll;
      scroll.ax = 0x0601;
      scroll.SetBh(mem_.Byte(Cell(24, std::min(column, 79)).Plus(1)));
      scroll.dx = 0x184F;
      Scroll(scroll, +1);
      row = 24;
    }
    SetCursor(static_cast<uint8_t>(row), static_cast<uint8_t>(column));
  }

  void EgaInformation(pc::Regs& r) {
    const VideoAdapter& adapter = m_.adapter();
    bool vga = adapter.displayCombination == 0x07 || adapter.displayCombination == 0x08;
    if (r.bl() != 0x10 || !(adapter.ega || vga)) return;  // BL stays 10h: no EGA
    r.bx = static_cast<uint16_t>((adapter.mode == 7 ? 0x0100 : 0) | 0x03);
    r.cx = adapter.egaSwitches;
  }

  void DisplayCombination(pc::Regs& r) {
    int16_t code = m_.adapter().displayCombination;
    if (r.al() != 0x00 || code < 0) return;  // without the function AL stays as it was
    r.SetAl(0x1A);
    r.bx = static_cast<uint16_t>(code);
  }

  Machine& m_;
  Memory& mem_;
};

}  // namespace

void InstallVideoBios(Machine& machine) {
  auto bios = std::make_shared<VideoBios>(machine);
  machine.SetVector(0x10, machine.PlaceService(kBiosSegment, [bios](pc::Regs& r) { bios->Handle(r); }));
}

}  // namespace sim
