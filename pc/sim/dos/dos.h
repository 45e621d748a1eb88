// The simulated DOS: interrupt 21h over the machine's memory, with a memory arena of
// control blocks, program segment prefixes with command tails and environments, the
// InDOS flag, files that are the host's files, and a small command interpreter.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/pc.h"
#include "pc/sim/dos/arena.h"
#include "pc/sim/dos/files.h"
#include "pc/sim/machine/machine.h"

namespace sim {

// How a program ended, as function 4Dh tells its parent in AH.
enum class Ending : uint8_t { kNormal = 0, kControlC = 1, kCriticalError = 2, kResident = 3 };

// Thrown by the end of a program (4Ch, 31h, interrupt 20h, or DOS's end of it on a
// Ctrl-C) to the DOS call that started it. DOS ends the current process, `psp`.
struct ProgramEnded {
  uint8_t code = 0;
  Ending how = Ending::kNormal;
  uint16_t psp = 0;
};

class Dos {
 public:
  static constexpr uint16_t kCodeSegment = 0x0070;
  static constexpr uint16_t kDataSegment = 0x0080;
  static constexpr uint16_t kArenaStart = 0x0100;
  static constexpr uint16_t kArenaEnd = 0x9E00;  // DESQview's shadow buffer lies above
  static constexpr uint16_t kPspParagraphs = 0x10;
  // DOS's swappable data area, in its data segment, begins with its critical-error flag
  // and the InDOS flag.
  static constexpr uint16_t kSwappableData = 0x000F;
  static constexpr uint16_t kCriticalErrorFlag = kSwappableData;
  static constexpr uint16_t kInDos = kSwappableData + 1;

  // A program's image as this PC's loader lays it out, the same for every program: its
  // prefix, whose bytes from 5Ch on are its own data once it has read its command line
  // (pc::ProgramData); the entry points of its code, where its handlers are placed (16
  // bytes each, one place a handler, the same in every copy), then its primitives
  // (pc::Primitive, one place for each number a program gives one); the stacks that its
  // handlers move to from a foreign stack, a slice for each such entry that nests, and
  // the word that tells the next slice's top (as the DOS build's handler entry keeps
  // them, pc/dos/handler_entry.S); the transfer area; and its stack, which its start-up
  // puts at the end of the image.
  struct Image {
    static constexpr uint16_t kCode = 0x0100;
    static constexpr uint16_t kCodePlaces = 112;
    static constexpr uint16_t kPrimitives = 0x0800;
    static constexpr uint16_t kInterruptStackNext = 0x09F0;
    static constexpr uint16_t kInterruptStack = 0x0A00;
    static constexpr uint16_t kInterruptStackSlice = 0x0180;
    static constexpr uint16_t kInterruptStackLevels = 2;
    static constexpr uint16_t kInterruptStackTop = kInterruptStack + kInterruptStackSlice * kInterruptStackLevels;
    static constexpr uint16_t kTransferArea = 0x0D00;
    static constexpr uint16_t kStackTop = 0x1500;
    static constexpr uint16_t kParagraphs = kStackTop / 16;
    // What the program's file holds, up to its handler stacks: DOS starts the program
    // in a block that holds this much; the rest is zero-filled data and stacks, which
    // the program's start-up clears (pc::StartUp).
    static constexpr uint16_t kFileParagraphs = kInterruptStack / 16;
  };
  static_assert(Image::kCode + Image::kCodePlaces * 16 <= Image::kPrimitives);
  static_assert(Image::kPrimitives + pc::kPrimitivePlaces * 16 <= Image::kInterruptStackNext);
  static_assert(Image::kInterruptStackTop <= Image::kTransferArea);
  static_assert(Image::kTransferArea + pc::kTransferAreaSize < Image::kStackTop);

  enum ProcessKind { kChild, kPrimaryShell };

  explicit Dos(Machine& machine);
  void Start();

  void SetDate(uint16_t year, uint8_t month, uint8_t day);
  // NAME=value strings of the environment that a program started from outside gets.
  std::vector<std::string>& environment() { return environment_; }
  // Bytes that writes to files may still add; none set means the host's disk decides.
  void SetDiskSpace(std::optional<uint64_t> bytes) { files_.SetDiskSpace(bytes); }
  // Drive C:, whose root is the host's own root unless a session gives it a folder.
  HostFolderDrive& driveC() { return files_.drive(); }
  FileTable& files() { return files_; }
  // The timer ticks that DOS itself works on each file call, with interrupts enabled
  // and DOS busy all the while (a slow driver of its own, a network's). The disk's own
  // time is the BIOS's (Disk::accessTicks), which a file call reaches through interrupt
  // 13h as on a PC.
  void SetFileCallTicks(uint32_t ticks) { fileCallTicks_ = ticks; }
  // The version that function 30h reports; before 3.30 a primary shell keeps its
  // environment's segment at a place of its own instead of at 2Ch of its prefix. DOS 1
  // knows no function after 2Eh, 30h among them, and answers them with AL = 0.
  void SetVersion(uint8_t major, uint8_t minor);
  // Upper memory from D000h to DFFFh, as an upper memory manager under DOS=UMB gives it:
  // a chain of its own, linked to the first (58h, 03h) when a program asks.
  void AddUpperMemory() { arena_.AddUpperMemory(kUpperMemory, kUpperMemoryEnd); }
  static constexpr uint16_t kUpperMemory = 0xD000, kUpperMemoryEnd = 0xE000;
  // BREAK=ON: DOS looks for a Ctrl-C on every call, not only on the console's (33h).
  void SetBreakChecking(bool on) { breakChecking_ = on; }
  // What was written to standard output, as bytes: the newest megabyte or more of it.
  const std::string& standardOutput() const { return stdout_; }
  // The command lines the command interpreter has run, the newest thousand or more.
  const std::vector<std::string>& commandsRun() const { return commandsRun_; }
  void NoteCommand(std::string line);

  // Makes a program startable under its whole DOS path on drive C: (see
  // HostFolderDrive::WholePath).
  void InstallProgram(std::string_view path, Program program);
  int RunProgram(const Program& program, std::string_view name, std::string_view tail, ProcessKind kind = kChild);

  uint16_t CurrentPsp() const { return currentPsp_; }
  // Where a primary shell's prefix keeps its environment's segment under this version.
  uint16_t ShellEnvironmentOffset() const;
  // Where a handler's or a routine's code lies in the current program's image: one
  // place for each, the same in every copy.
  pc::FarPtr CodePlace(pc::Handler handler) { return CodePlace(reinterpret_cast<uintptr_t>(handler)); }
  pc::FarPtr CodePlace(pc::Routine routine) { return CodePlace(reinterpret_cast<uintptr_t>(routine)); }
  Arena& arena() { return arena_; }

 private:
  pc::FarPtr CodePlace(uintptr_t entry);
  void Handle(pc::Regs& r);
  void Serve(pc::Regs& r);
  bool HandleConsole(pc::Regs& r);
  bool HandleFiles(pc::Regs& r);
  bool HandleProcesses(pc::Regs& r);
  bool HandleKeyboardInput(pc::Regs& r);
  bool HandleDirectories(pc::Regs& r);
  bool HandleHandles(pc::Regs& r);
  FileTable::Outcome CreateTemporaryFile(pc::Regs& r);
  void WriteConsole(uint8_t character);
  // Waits for a key as DOS's console driver does: through interrupt 16h, raising
  // interrupt 28h for resident programs while none is there. Gives its character,
  // and the scan code after a zero. With `checked`, a Ctrl-C gives up the call.
  uint8_t WaitForCharacter(bool checked);
  bool CharacterReady();
  // A handle read from the console: the console device reads a line through the BIOS's
  // waiting read (16h, 00h), echoing it, and hands over what fits of it with CR LF. DOS
  // raises no interrupt 28h meanwhile: it is busy in a function of its own.
  uint16_t ReadConsoleDevice(pc::FarPtr into, uint16_t room);

  // Ctrl-C and Ctrl+Break (control_c.cpp). A Ctrl-C found gives up the call it was
  // found in: ControlC goes back to Handle.
  struct ControlC {};
  void InstallControlCHandlers();
  // Gives up the call when a Ctrl-C waits in the keyboard or a Ctrl+Break was noted;
  // holds it after a Ctrl-S until the next key.
  void CheckForControlC();
  [[noreturn]] void ControlCFound();
  // Calls interrupt 23h with the registers of the call it gave up; true when its
  // handler asks DOS to end the program.
  bool ControlCEndsTheProgram(pc::Regs& r);
  // Ends the current process.
  [[noreturn]] void End(uint8_t code, Ending how);

  // Critical errors (critical_errors.cpp): a name on drive A:, which is not ready, has
  // DOS ask interrupt 24h, and the call fails or the program ends as it answers.
  void InstallCriticalErrorHandler();
  bool NotReady(const std::string& name) const;
  void FailNotReady(pc::Regs& r, bool writing);
  void ReadLine(pc::FarPtr buffer);
  void AbsoluteDisk(pc::Regs& r);
  // A file call's time: the disk through the BIOS, then DOS's own work.
  void WorkOnTheDisk();
  std::string TextAt(pc::FarPtr at, size_t limit = 128) const;
  // Writes the text at `at`, then zeros to `width` bytes (the text's end by default).
  void PutText(pc::FarPtr at, std::string_view text, size_t width = 0);
  void AdvanceDateAtMidnight();

  // Processes.
  uint16_t BuildEnvironment(const std::vector<std::string>& variables, std::string_view programPath);
  uint16_t CopyEnvironment(uint16_t from, std::string_view programPath);
  uint16_t CreateProcess(uint16_t environment, std::string_view tail, ProcessKind kind);
  int Execute(const Program& program, uint16_t environment, std::string_view tail, ProcessKind kind);
  // Closes the process's files and frees its memory, as at its end.
  void Release(uint16_t psp);
  void Exec(pc::Regs& r);

  // Handles: the job file table in each prefix leads to the open files, a byte for each
  // of its 20 handles (FFh for none).
  static constexpr uint16_t kJobFileTable = 0x18, kHandles = 20;
  static pc::FarPtr HandleSlot(uint16_t psp, uint16_t handle) { return {psp, static_cast<uint16_t>(kJobFileTable + handle)}; }
  std::optional<int> FileOfHandle(uint16_t handle) const;
  int NewHandle(int file);

  Machine& m_;
  Arena arena_;
  FileTable files_;
  // The folders that searches have looked in, by their whole DOS path and host path.
  struct SearchedFolder {
    std::string whole, host;
    bool operator==(const SearchedFolder&) const = default;
  };
  std::vector<SearchedFolder> searchedFolders_;
  // What DOS's set-up writes into AUTOEXEC.BAT, there from the start.
  std::vector<std::string> environment_ = {"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\", "PROMPT=$P$G"};
  std::string stdout_;
  std::vector<std::string> commandsRun_;
  uint16_t currentPsp_ = 0;
  uint16_t returnCode_ = 0;
  uint16_t year_ = 1980;
  uint8_t month_ = 1, day_ = 1;
  uint8_t pendingScanCode_ = 0;
  bool breakChecking_ = false;
  bool breakPending_ = false;  // Ctrl+Break came through interrupt 1Bh
  uint32_t fileCallTicks_ = 0;
  uint8_t versionMajor_ = 5, versionMinor_ = 0;
  pc::FarPtr diskTransferAddress_{};
};

// The command interpreter, run as C:\COMMAND.COM: "/C" and one command line; without
// it, its prompt until EXIT, and with "/P" (the primary shell) AUTOEXEC.BAT first.
void CommandInterpreter();

}  // namespace sim
