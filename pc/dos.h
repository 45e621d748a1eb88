// Typed wrappers for the DOS services (interrupt 21h) the programs use. Each one only
// packs the registers, hands texts and data over through the transfer area, and calls
// intr (in the DOS build, those that resident handlers call are an INT instruction), so
// whatever hooks interrupt 21h sees every call exactly as on a PC.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "pc/pc.h"

namespace dos {

// DOS error codes that the programs look at.
inline constexpr uint16_t kInvalidFunction = 1;
inline constexpr uint16_t kFileNotFound = 2;
inline constexpr uint16_t kPathNotFound = 3;
inline constexpr uint16_t kTooManyOpenFiles = 4;
inline constexpr uint16_t kAccessDenied = 5;
inline constexpr uint16_t kInvalidHandle = 6;
inline constexpr uint16_t kFileExists = 80;
inline constexpr uint16_t kSharingViolation = 32;

// The outcome of a service: its value (a handle, a count, a position) or the error code
// that DOS returned with the carry flag.
struct Result {
  uint32_t value = 0;
  uint16_t error = 0;
  constexpr bool Ok() const { return error == 0; }
};

enum class Access : uint8_t { kRead = 0, kWrite = 1, kReadWrite = 2 };
enum class Sharing : uint8_t {
  kCompatibility = 0x00,
  kDenyAll = 0x10,
  kDenyWrite = 0x20,
  kDenyRead = 0x30,
  kDenyNone = 0x40,
};
enum class SeekFrom : uint8_t { kStart = 0, kCurrent = 1, kEnd = 2 };

inline constexpr uint16_t kArchiveAttribute = 0x20;
inline constexpr uint16_t kStdout = 1;

Result CreateFile(std::string_view path, uint16_t attributes);     // 3Ch: an existing file is cut to zero
Result CreateNewFile(std::string_view path, uint16_t attributes);  // 5Bh: fails when the file exists
Result OpenFile(std::string_view path, Access access, Sharing sharing);  // 3Dh
Result ReadFile(uint16_t handle, std::span<uint8_t> into);          // 3Fh: value = bytes read
Result WriteFile(uint16_t handle, std::span<const uint8_t> from);   // 40h: value = bytes written
Result WriteStdout(std::string_view text);                          // the same to standard output
Result SeekFile(uint16_t handle, int32_t offset, SeekFrom from);    // 42h: value = new position
Result CloseFile(uint16_t handle);                                  // 3Eh
Result DeleteFile(std::string_view path);                           // 41h
Result RenameFile(std::string_view from, std::string_view to);      // 56h
Result ChangeDirectory(std::string_view path);                      // 3Bh
// Find first (4Eh) and next (4Fh): each entry found is in the disk transfer area.
Result FindFirst(std::string_view pattern, uint16_t attributes);
Result FindNext();

// Direct console input without waiting (06h, DL = FFh): -1 when no character is ready.
int16_t ReadConsoleCharacter();

struct Date {
  uint16_t year = 0;
  uint8_t month = 0, day = 0, weekday = 0;
};
Date GetDate();  // 2Ah

struct Version {
  uint8_t major = 0, minor = 0;
};
Version GetVersion();  // 30h

pc::FarPtr GetVector(uint8_t n);              // 35h
void SetVector(uint8_t n, pc::FarPtr handler);  // 25h

uint16_t CurrentPsp();  // 62h: the running program's segment prefix

// Shrinks the program's memory block to what it occupies (4Ah): DOS gives a program all the
// memory there is, and it must give back what it does not need before DOS can start
// another program or lend it a block.
Result ShrinkToImage();

// Memory blocks: the segment of a new block of `paragraphs` (48h), freeing one (49h),
// and the first memory control block of the chain (52h: the word before the list).
Result AllocateMemory(uint16_t paragraphs);
// The same from the top of memory (the last-fit strategy of 58h, put back afterwards):
// a block that a program keeps when it shrinks and stays resident then leaves no hole
// between itself and the program.
Result AllocateMemoryAtTop(uint16_t paragraphs);
Result FreeMemory(uint16_t segment);
// DOS's allocation strategy (58h, 00h and 01h): 0 first fit, 1 best fit, 2 last fit;
// with 80h added, upper memory first.
uint16_t AllocationStrategy();
void SetAllocationStrategy(uint16_t strategy);
uint16_t FirstMemoryBlock();
// Whether upper memory is linked into the chain of blocks (58h, 02h: value 1 or 0),
// and linking or unlinking it (58h, 03h); an error from a DOS without upper memory.
Result UpperMemoryLink();
void LinkUpperMemory(bool linked);

// The current process (51h, 50h) and disk transfer address (2Fh, 1Ah), which a
// resident program makes its own while it works and gives back afterwards.
uint16_t GetProcess();
void SetProcess(uint16_t psp);
pc::FarPtr GetDiskTransferAddress();
void SetDiskTransferAddress(pc::FarPtr at);

// The far address of DOS's busy byte, the InDOS flag (34h).
pc::FarPtr InDosFlagAddress();
// The far address of DOS's critical-error flag, set while its critical-error handler
// (24h) runs: the byte after InDOS before DOS 3, the byte before it from 3.10 on, and
// the first byte of DOS's swappable data area (5D06h) in 3.00.
pc::FarPtr CriticalErrorFlagAddress(pc::FarPtr inDos);

// Ends the program and keeps `paragraphs` of its memory from its prefix on (31h).
[[noreturn]] void KeepResident(uint8_t code, uint16_t paragraphs);

// Runs a program (4Bh 00h) with a command tail (without its length byte and CR) and the
// caller's environment; the value is what 4Dh tells of its end: its exit code, and in
// the high byte how it ended (1 by Ctrl-C, 2 by a critical error, 3 staying resident).
Result Exec(std::string_view program, std::string_view tail);

// 2Bh with the DESQview signature: its version (major in the high byte), 0 when absent.
uint16_t DesqviewVersion();

// Ends the program (4Ch) with an exit code.
[[noreturn]] void Exit(uint8_t code);

// Where the value of `name` (case matters) begins in the environment block at
// `environment`, the offset after its "="; -1 when the block has no such variable.
int32_t FindInEnvironment(uint16_t environment, std::string_view name);

// The value of a variable in the program's environment block, copied into `into`;
// the length of the value, or -1 when the variable is not there.
int16_t GetEnvironment(std::string_view name, std::span<uint8_t> into);

// The program's command tail from its prefix (80h): the bytes after the program name.
// Returns its length (at most 127).
uint8_t CommandTail(std::span<uint8_t, 127> into);

}  // namespace dos

#ifdef PV_DOS_BUILD
// What the handlers of a resident program call, an INT instruction each on a real PC.
#include "pc/dos/resident_services_inline.h"
#endif
