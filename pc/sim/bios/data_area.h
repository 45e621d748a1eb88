// Places in the BIOS data area (segment 0040h) that the simulated BIOS keeps.
#pragma once

#include <cstdint>

#include "pc/pc.h"

namespace sim::bda {

inline constexpr uint16_t kSegment = 0x0040;
constexpr pc::FarPtr At(uint16_t offset) { return {kSegment, offset}; }

inline constexpr uint16_t kSerialPorts = 0x00;     // four words: COM1 to COM4
inline constexpr uint16_t kPrinterPorts = 0x08;    // three words: LPT1 to LPT3
inline constexpr uint16_t kEquipment = 0x10;
inline constexpr uint16_t kMemoryKiB = 0x13;
inline constexpr uint16_t kShiftFlags = 0x17;      // Right Shift, Left Shift, Ctrl, Alt, Scroll, Num, Caps, Insert
inline constexpr uint16_t kKeysHeld = 0x18;        // the lock and Insert keys held down
inline constexpr uint16_t kAltKeypad = 0x19;       // the code typed so far on the keypad with Alt held
inline constexpr uint16_t kBufferHead = 0x1A;
inline constexpr uint16_t kBufferTail = 0x1C;
inline constexpr uint16_t kBuffer = 0x1E;          // 16 words, up to 003Dh
inline constexpr uint16_t kVideoMode = 0x49;
inline constexpr uint16_t kColumns = 0x4A;
inline constexpr uint16_t kPageSize = 0x4C;
inline constexpr uint16_t kCursorPosition = 0x50;  // page 0: column, then row
inline constexpr uint16_t kCursorShape = 0x60;     // stop line, then start line
inline constexpr uint16_t kActivePage = 0x62;
inline constexpr uint16_t kCrtcPort = 0x63;
inline constexpr uint16_t kTickCount = 0x6C;
inline constexpr uint16_t kMidnight = 0x70;
inline constexpr uint16_t kBreakFlag = 0x71;       // bit 7: Ctrl+Break was pressed
inline constexpr uint16_t kBufferStart = 0x80;
inline constexpr uint16_t kBufferEnd = 0x82;
inline constexpr uint16_t kRows = 0x84;            // rows on the screen less one
inline constexpr uint16_t kKeyboardMode = 0x96;    // bit 1: the last code was the E0h prefix

inline constexpr uint32_t kTicksPerDay = 0x1800B0;

// The time of day as DOS reckons it from the tick count: 59659 ticks are 327680
// hundredths of a second.
constexpr uint64_t HundredthsOfTicks(uint64_t ticks) { return ticks * 327680 / 59659; }
// The first tick at which that reckoning reaches `hundredths`.
constexpr uint64_t FirstTickOf(uint64_t hundredths) { return (hundredths * 59659 + 327679) / 327680; }

}  // namespace sim::bda
