#include "console/screen.h"

#include "console/adapter.h"
#include "pc/bios.h"
#include "pc/pc.h"

namespace console {
namespace {

uint16_t segmentOverride = 0;
TextAttr currentColour = 0x07;
int16_t adapterKind = 0;  // found once, when first needed

pc::FarPtr Cell(uint16_t segment, int16_t row, int16_t column) {
  return {segment, static_cast<uint16_t>((row - 1) * 160 + (column - 1) * 2)};
}

void WaitForRetrace() {
  // Out of the display period first, then into the next retrace.
  while (pc::InPort(0x3DA) & 1) {
  }
  while (!(pc::InPort(0x3DA) & 1)) {
  }
}

}  // namespace

void Begin() {
  segmentOverride = 0;
  currentColour = 0x07;
  adapterKind = 0;
}

uint16_t AdapterSegment() { return pc::PeekByte({0x40, 0x63}) == 0xB4 ? 0xB000 : 0xB800; }

uint16_t ScreenSegment() { return segmentOverride ? segmentOverride : AdapterSegment(); }

void UseScreenSegment(uint16_t segment) { segmentOverride = segment; }

void WriteText(std::string_view text, int16_t row, int16_t column, TextAttr attr) {
  WriteText(ScreenSegment(), text, row, column, attr);
}

void WriteText(uint16_t segment, std::string_view text, int16_t row, int16_t column, TextAttr attr) {
  pc::FarPtr at = Cell(segment, row, column);
  for (char c : text) {
    pc::PokeWord(at, static_cast<uint16_t>(attr << 8 | static_cast<uint8_t>(c)));
    at = at.Plus(2);
  }
}

void WriteTextInCurrentColour(std::string_view text, int16_t row, int16_t column) {
  if (adapterKind == 0) adapterKind = AdapterKind();
  bool cga = adapterKind == kCga;
  pc::FarPtr at = Cell(ScreenSegment(), row, column);
  for (char c : text) {
    if (cga) WaitForRetrace();
    pc::PokeWord(at, static_cast<uint16_t>(currentColour << 8 | static_cast<uint8_t>(c)));
    at = at.Plus(2);
  }
}

void SetColour(int16_t foreground, int16_t background) { currentColour = ColourPair(foreground, background); }

TextAttr CurrentColour() { return currentColour; }

void ClearScreen() {
  bios::ScrollUp(0, currentColour, 0, 0, 24, 79);
  bios::SetCursorPosition(0, 0);
}

void FillRectangle(int16_t top, int16_t left, int16_t bottom, int16_t right, TextAttr attr) {
  uint16_t segment = AdapterSegment();
  for (int16_t row = top; row <= bottom; ++row) {
    for (int16_t column = left; column <= right; ++column) {
      pc::FarPtr at = Cell(segment, row, column);
      pc::PokeByte(at, ' ');
      if (attr != kCharactersOnly) pc::PokeByte(at.Plus(1), attr);
    }
  }
}

void SaveRectangle(int16_t top, int16_t left, int16_t bottom, int16_t right, std::span<uint8_t> buffer) {
  auto width = static_cast<size_t>(2 * (right - left + 1));
  for (int16_t row = top; row <= bottom && buffer.size() >= width; ++row) {
    pc::ReadFar(Cell(ScreenSegment(), row, left), buffer.first(width));
    buffer = buffer.subspan(width);
  }
}

void RestoreRectangle(int16_t top, int16_t left, int16_t bottom, int16_t right, std::span<const uint8_t> buffer) {
  auto width = static_cast<size_t>(2 * (right - left + 1));
  for (int16_t row = top; row <= bottom && buffer.size() >= width; ++row) {
    pc::WriteFar(Cell(ScreenSegment(), row, left), buffer.first(width));
    buffer = buffer.subspan(width);
  }
}

void SaveScreen(std::span<uint8_t, kPageBytes> buffer) { pc::ReadFar({ScreenSegment(), 0}, buffer); }

void RestoreScreen(std::span<const uint8_t, kPageBytes> buffer) { pc::WriteFar({ScreenSegment(), 0}, buffer); }

}  // namespace console
