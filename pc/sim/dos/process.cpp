// DOS's processes: program segment prefixes, environments, starting a program (4Bh),
// its end (4Ch, 31h), and the memory blocks it owns.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <stdexcept>

#include "pc/program_mark.h"
#include "pc/sim/dos/dos.h"
#include "pc/sim/dos/file_control_blocks.h"
#include "pc/sim/dos/names.h"

namespace sim {
namespace {

constexpr uint16_t kEnvironmentSlack = 160;  // room for SET, as COMMAND.COM leaves
// Where a prefix keeps the vectors 22h, 23h and 24h as they were when its program
// started, which DOS puts back when it ends.
constexpr uint8_t kKeptVectors[] = {0x22, 0x23, 0x24};
constexpr uint16_t KeptVectorPlace(size_t i) { return static_cast<uint16_t>(0x0A + 4 * i); }
constexpr uint16_t kInvalidFormat = 11;

std::string ProgramName(std::string_view path) {
  auto cut = path.find_last_of("\\/:");
  return Capitals(std::string(cut == std::string_view::npos ? path : path.substr(cut + 1)));
}

// The last bytes of an open file, where a program's mark would be.
std::string EndOfFile(FileTable& files, int file) {
  uint32_t size = files.Seek(file, 0, 2).value;
  files.Seek(file, static_cast<int32_t>(size - std::min<uint32_t>(size, pc::kLongestProgramMark)), 0);
  std::string end(pc::kLongestProgramMark, '\0');
  FileTable::Outcome got = files.Read(file, {reinterpret_cast<uint8_t*>(end.data()), end.size()});
  end.resize(got.value);
  return end;
}

}  // namespace

// As on a PC, a program is found by its whole path only: a COMSPEC naming another
// directory's COMMAND.COM finds nothing.
void Dos::InstallProgram(std::string_view path, Program program) {
  files_.programs().Install(files_.drive().WholePath(path), std::move(program));
}

pc::FarPtr Dos::CodePlace(uintptr_t entry) {
  // One place for each handler or routine, in the order they are first asked for: every
  // copy of a program has its code at the same offsets, as the copies of one program
  // file do.
  static std::vector<uintptr_t> places;
  auto known = std::find(places.begin(), places.end(), entry);
  if (known == places.end()) {
    if (places.size() == Image::kCodePlaces) throw std::length_error("more handlers than a program's image has places for");
    known = places.insert(places.end(), entry);
  }
  return {m_.CodeSegment(), static_cast<uint16_t>(Image::kCode + 16 * (known - places.begin()))};
}

uint16_t Dos::BuildEnvironment(const std::vector<std::string>& variables, std::string_view programPath) {
  std::string block;
  for (const std::string& variable : variables) block += variable + '\0';
  block += '\0';
  block += std::string("\1\0", 2);  // one more string follows: the program's path
  block += std::string(programPath) + '\0';
  auto paragraphs = static_cast<uint16_t>((block.size() + kEnvironmentSlack + 15) / 16);
  Arena::Outcome got = arena_.Allocate(paragraphs, currentPsp_ ? currentPsp_ : 8);
  if (got.error) return 0;
  PutText({got.segment, 0}, block, paragraphs * 16u);
  return got.segment;
}

uint16_t Dos::CopyEnvironment(uint16_t from, std::string_view programPath) {
  std::vector<std::string> variables;
  for (uint16_t at = 0; from && at < 0x8000 && m_.memory().Byte({from, at}) != 0;) {
    variables.push_back(TextAt({from, at}, 0x8000));
    at = static_cast<uint16_t>(at + variables.back().size() + 1);
  }
  return BuildEnvironment(variables, programPath);
}

uint16_t Dos::ShellEnvironmentOffset() const {
  if (versionMajor_ < 3) return 0x0B1C;
  if (versionMajor_ > 3 || versionMinor_ >= 30) return 0x2C;
  if (versionMinor_ < 10) return 0x0B69;
  return versionMinor_ == 10 ? 0x0BD3 : 0x0C05;
}

uint16_t Dos::CreateProcess(uint16_t environment, std::string_view tail, ProcessKind kind) {
  // A program gets the largest block there is, as DOS gives a .COM program, as long as
  // its file fits: it gives back what it does not need before it can start another,
  // and its start-up makes sure its whole image fits.
  Arena::Outcome got = arena_.AllocateLargest(Image::kFileParagraphs, 0);
  if (got.error) return 0;
  uint16_t psp = got.segment;
  arena_.SetOwner(psp, psp);
  Memory& mem = m_.memory();
  for (uint16_t i = 0; i < 256; ++i) mem.SetByte({psp, i}, 0);
  mem.SetWord({psp, 0x00}, 0x20CD);  // INT 20h
  mem.SetWord({psp, 0x02}, static_cast<uint16_t>(psp + mem.Word({static_cast<uint16_t>(psp - 1), 3})));
  mem.SetWord({psp, 0x16}, kind == kPrimaryShell ? psp : currentPsp_);
  // Handles 0-2 are the console, 3 the auxiliary device (none here), 4 the printer;
  // a child also inherits the parent's open files.
  for (uint16_t handle = 0; handle < kHandles; ++handle) {
    uint8_t file = 0xFF;
    if (kind == kChild) {
      file = mem.Byte(HandleSlot(currentPsp_, handle));
    } else if (handle <= 4) {
      static constexpr uint8_t kStandard[5] = {FileTable::kConsole, FileTable::kConsole, FileTable::kConsole, 0xFF,
                                               FileTable::kPrinter};
      file = kStandard[handle];
    }
    if (file != 0xFF) files_.AddReference(file);
    mem.SetByte(HandleSlot(psp, handle), file);
  }
  for (size_t i = 0; i < std::size(kKeptVectors); ++i) {
    pc::FarPtr vector = m_.Vector(kKeptVectors[i]);
    mem.SetWord({psp, KeptVectorPlace(i)}, vector.offset);
    mem.SetWord({psp, static_cast<uint16_t>(KeptVectorPlace(i) + 2)}, vector.segment);
  }
  mem.SetWord({psp, kind == kPrimaryShell ? ShellEnvironmentOffset() : uint16_t{0x2C}}, environment);
  mem.SetWord({psp, 0x32}, kHandles);
  mem.SetWord({psp, 0x34}, kJobFileTable);
  mem.SetWord({psp, 0x36}, psp);
  mem.SetWord({psp, Image::kInterruptStackNext}, Image::kInterruptStackTop);
  mem.SetByte({psp, 0x50}, 0xCD);  // INT 21h, RETF
  mem.SetByte({psp, 0x51}, 0x21);
  mem.SetByte({psp, 0x52}, 0xCB);
  auto length = static_cast<uint8_t>(std::min<size_t>(tail.size(), 126));
  mem.SetByte({psp, 0x80}, length);
  for (uint8_t i = 0; i < length; ++i) mem.SetByte({psp, static_cast<uint16_t>(0x81 + i)}, static_cast<uint8_t>(tail[i]));
  mem.SetByte({psp, static_cast<uint16_t>(0x81 + length)}, 0x0D);
  WriteFileControlBlocks(mem, psp, tail.substr(0, length));
  return psp;
}

int Dos::Execute(const Program& program, uint16_t environment, std::string_view tail, ProcessKind kind) {
  if (environment == 0) return -8;
  uint16_t parent = currentPsp_;
  uint16_t psp = CreateProcess(environment, tail, kind);
  if (psp == 0) {
    arena_.Free(environment);
    return -8;
  }
  arena_.SetOwner(environment, psp);
  Memory& mem = m_.memory();
  pc::FarPtr inDos{kDataSegment, kInDos};
  uint8_t parentInDos = mem.Byte(inDos);
  // DOS keeps the parent's stack in the parent's prefix and goes back to it from there.
  pc::FarPtr parentStack = m_.StackPointer();
  mem.SetWord({parent, 0x2E}, parentStack.offset);
  mem.SetWord({parent, 0x30}, parentStack.segment);
  uint16_t parentCode = m_.CodeSegment();
  pc::FarPtr parentTransfer = diskTransferAddress_;
  mem.SetByte(inDos, 0);  // the child runs outside the parent's DOS call
  currentPsp_ = psp;
  diskTransferAddress_ = {psp, 0x80};
  m_.SetStackPointer({psp, Image::kStackTop});
  m_.SetCodeSegment(psp);
  m_.EnableInterrupts();

  ProgramEnded end{0, Ending::kNormal, psp};
  // Whatever way the program leaves (also a test's script running out), DOS returns
  // to the parent.
  struct Return {
    Dos& dos;
    uint16_t parent, psp, parentCode;
    uint8_t parentInDos;
    pc::FarPtr parentTransfer;
    const ProgramEnded& end;
    ~Return() {
      Memory& mem = dos.m_.memory();
      if (end.how != Ending::kResident) dos.Release(psp);
      for (size_t i = 0; i < std::size(kKeptVectors); ++i) {
        dos.m_.SetVector(kKeptVectors[i], {mem.Word({psp, static_cast<uint16_t>(KeptVectorPlace(i) + 2)}),
                                           mem.Word({psp, KeptVectorPlace(i)})});
      }
      mem.SetByte({kDataSegment, kInDos}, parentInDos);
      dos.currentPsp_ = parent;
      dos.diskTransferAddress_ = parentTransfer;
      dos.m_.SetStackPointer({mem.Word({parent, 0x30}), mem.Word({parent, 0x2E})});
      dos.m_.SetCodeSegment(parentCode);
    }
  };
  {
    Return back{*this, parent, psp, parentCode, parentInDos, parentTransfer, end};
    try {
      program();
    } catch (const ProgramEnded& ended) {
      // DOS ends the current process, which need not be this program: one that made
      // another process current (50h) and met a Ctrl-C has DOS free that process and
      // go back to its parent, in the middle of whatever runs there.
      if (ended.psp != psp) {
        Release(ended.psp);
        char message[120];
        std::snprintf(message, sizeof message,
                      "DOS ended process %04X, which is not the running program, and went back to its parent in "
                      "the middle of another program",
                      ended.psp);
        throw MachineFault(message);
      }
      end = ended;
    }
  }
  return end.code | static_cast<int>(end.how) << 8;
}

void Dos::Release(uint16_t psp) {
  Memory& mem = m_.memory();
  for (uint16_t handle = 0; handle < kHandles; ++handle) {
    uint8_t file = mem.Byte(HandleSlot(psp, handle));
    if (file != 0xFF) files_.Close(file);
  }
  arena_.FreeAllOf(psp);
  m_.ForgetCodeOfFreedMemory();
}

int Dos::RunProgram(const Program& program, std::string_view name, std::string_view tail, ProcessKind kind) {
  uint16_t environment = BuildEnvironment(environment_, "C:\\" + ProgramName(name) + ".COM");
  int result = Execute(program, environment, tail, kind);
  m_.EnableInterrupts();
  return result < 0 ? 0xFF : result & 0xFF;
}

void Dos::Exec(pc::Regs& r) {
  auto fail = [&r](uint16_t error) {
    r.ax = error;
    r.SetCarry(true);
  };
  if (r.al() != 0x00) return fail(1);
  std::string path = files_.drive().WholePath(TextAt({r.ds, r.dx}));
  const Program* program = files_.programs().Find(path);
  if (!program) {
    // A file that is there but no program of this PC's: it cannot run what is in it,
    // unless the file is another build of one of its programs.
    FileTable::Outcome opened = files_.Open(path, 0x00);
    if (opened.error) return fail(opened.error);
    program = files_.programs().Recognised(EndOfFile(files_, static_cast<int>(opened.value)));
    files_.Close(static_cast<int>(opened.value));
    if (!program) return fail(kInvalidFormat);
  }
  Memory& mem = m_.memory();
  pc::FarPtr block{r.es, r.bx};
  uint16_t environment = mem.Word(block);
  pc::FarPtr tailAt{mem.Word(block.Plus(4)), mem.Word(block.Plus(2))};
  std::string tail;
  for (uint8_t i = 0, length = std::min<uint8_t>(mem.Byte(tailAt), 126); i < length; ++i)
    tail.push_back(static_cast<char>(mem.Byte(tailAt.Plus(static_cast<uint16_t>(1 + i)))));
  uint16_t copy = CopyEnvironment(environment ? environment : mem.Word({currentPsp_, 0x2C}), path);
  Program entry = *program;  // the program may install others while it runs
  int result = Execute(entry, copy, tail, kChild);
  if (result < 0) return fail(8);
  returnCode_ = static_cast<uint16_t>(result);
}

bool Dos::HandleProcesses(pc::Regs& r) {
  switch (r.ah()) {
    case 0x48: {
      Arena::Outcome got = arena_.Allocate(r.bx, currentPsp_);
      if (got.error) {
        r.bx = got.segment;
        r.ax = got.error;
        r.SetCarry(true);
      } else {
        r.ax = got.segment;
      }
      return true;
    }
    case 0x58: {
      // The strategy (00h, 01h), and whether upper memory is linked to the chain (02h,
      // 03h), where there is upper memory.
      bool done = true;
      if (r.al() == 0x00) {
        r.ax = arena_.strategy();
      } else if (r.al() == 0x01) {
        done = r.bh() == 0 && arena_.SetStrategy(r.bl());
      } else if (r.al() == 0x02 && arena_.HasUpperMemory()) {
        r.SetAl(arena_.UpperLinked() ? 1 : 0);
      } else if (r.al() == 0x03 && arena_.HasUpperMemory() && r.bx <= 1) {
        arena_.LinkUpper(r.bx == 1);
      } else {
        done = false;
      }
      if (!done) {
        r.ax = 1;
        r.SetCarry(true);
      }
      return true;
    }
    case 0x49:
      if (uint16_t error = arena_.Free(r.es)) {
        r.ax = error;
        r.SetCarry(true);
      }
      m_.ForgetCodeOfFreedMemory();
      return true;
    case 0x4A: {
      Arena::Outcome got = arena_.Resize(r.es, r.bx);
      if (got.error) {
        r.bx = got.segment;
        r.ax = got.error;
        r.SetCarry(true);
      }
      m_.ForgetCodeOfFreedMemory();
      return true;
    }
    case 0x4B: Exec(r); return true;
    case 0x4C: End(r.al(), Ending::kNormal);
    case 0x31:
      arena_.Resize(currentPsp_, std::max<uint16_t>(r.dx, kPspParagraphs));
      m_.ForgetCodeOfFreedMemory();
      End(r.al(), Ending::kResident);
    case 0x4D:
      r.ax = returnCode_;
      returnCode_ = 0;
      return true;
    case 0x50: currentPsp_ = r.bx; return true;
    case 0x1A: diskTransferAddress_ = {r.ds, r.dx}; return true;
    case 0x2F:
      r.es = diskTransferAddress_.segment;
      r.bx = diskTransferAddress_.offset;
      return true;
    case 0x51:
    case 0x62: r.bx = currentPsp_; return true;
    case 0x52:
      r.es = kDataSegment;
      r.bx = 0x0020;
      return true;
    case 0x5D:
      if (r.al() != 0x06) return false;
      r.ds = kDataSegment;
      r.si = kSwappableData;
      r.cx = 0x0020;  // its size while DOS works
      r.dx = 0x0010;  // and at all times
      return true;
    default: return false;
  }
}

}  // namespace sim
