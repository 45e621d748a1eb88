#include "pc/sim/dos/dos.h"

#include <algorithm>

#include "pc/sim/bios/data_area.h"
#include "pc/sim/machine/kept_log.h"

namespace sim {
namespace {

constexpr uint16_t kListOfLists = 0x0020;  // the first control block's segment stands just before it
constexpr size_t kKeptOutput = 1 << 20, kKeptCommands = 1024;

constexpr bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

constexpr int DaysInMonth(int year, int month) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int DaysSince1980(int year, int month, int day) {
  int days = 0;
  for (int y = 1980; y < year; ++y) days += IsLeapYear(y) ? 366 : 365;
  for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
  return days + day - 1;
}

}  // namespace

Dos::Dos(Machine& machine) : m_(machine), arena_(machine.memory(), kArenaStart, kArenaEnd) {}

void Dos::Start() {
  m_.SetVector(0x21, m_.PlaceService(kCodeSegment, [this](pc::Regs& r) { Handle(r); }));
  m_.SetVector(0x20, m_.PlaceService(kCodeSegment, [this](pc::Regs&) { End(0, Ending::kNormal); }));
  InstallControlCHandlers();
  InstallCriticalErrorHandler();
  // The absolute disk services return with the caller's flags still on its stack.
  auto disk = [this](pc::Regs& r) {
    AbsoluteDisk(r);
    return pc::kReturnLeavingFlags;
  };
  m_.SetVector(0x25, m_.PlaceCode(kCodeSegment, disk));
  m_.SetVector(0x26, m_.PlaceCode(kCodeSegment, disk));
  m_.memory().SetWord({kDataSegment, kListOfLists - 2}, arena_.first());
  InstallProgram("C:\\COMMAND.COM", CommandInterpreter);
  // The process that is current before any program starts: the primary command
  // interpreter at the prompt, with the environment that programs inherit, keeping
  // only its image.
  uint16_t environment = BuildEnvironment(environment_, "C:\\COMMAND.COM");
  currentPsp_ = CreateProcess(environment, "", kPrimaryShell);
  arena_.SetOwner(environment, currentPsp_);
  arena_.Resize(currentPsp_, Image::kParagraphs);
  diskTransferAddress_ = {currentPsp_, 0x80};
  m_.SetStackPointer({currentPsp_, Image::kStackTop});
  m_.SetCodeSegment(currentPsp_);
}

void Dos::SetVersion(uint8_t major, uint8_t minor) {
  versionMajor_ = major;
  versionMinor_ = minor;
}

void Dos::AbsoluteDisk(pc::Regs& r) {
  // This PC has no disk that DOS could read sector by sector: the BIOS is asked, and
  // the drive is reported not ready.
  pc::Regs disk;
  disk.ax = 0x0201;
  disk.dx = r.al();
  m_.Interrupt(0x13, disk);
  r.ax = 0x8002;
  r.SetCarry(true);
}

void Dos::SetDate(uint16_t year, uint8_t month, uint8_t day) {
  year_ = year;
  month_ = month;
  day_ = day;
}

void Dos::AdvanceDateAtMidnight() {
  pc::Regs clock;
  m_.Interrupt(0x1A, clock);
  if (clock.al() == 0) return;
  if (++day_ > DaysInMonth(year_, month_)) {
    day_ = 1;
    if (++month_ > 12) {
      month_ = 1;
      ++year_;
    }
  }
}

std::string Dos::TextAt(pc::FarPtr at, size_t limit) const {
  std::string text;
  for (uint8_t c; text.size() < limit && (c = m_.memory().Byte(at)) != 0; at = at.Plus(1)) text.push_back(static_cast<char>(c));
  return text;
}

void Dos::PutText(pc::FarPtr at, std::string_view text, size_t width) {
  for (size_t i = 0; i < std::max(width, text.size() + 1); ++i) {
    m_.memory().SetByte(at.Plus(static_cast<uint16_t>(i)), i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
  }
}

void Dos::NoteCommand(std::string line) {
  commandsRun_.push_back(std::move(line));
  KeepNewest(commandsRun_, kKeptCommands);
}

void Dos::WorkOnTheDisk() {
  // The disk is read through the BIOS, as on a PC: the time of the access is the BIOS's
  // (the files themselves are the host's, so its answer does not matter here), then
  // DOS's own work.
  pc::Regs disk;
  disk.ax = 0x0201;
  disk.cx = 0x0001;
  disk.dx = 0x0080;
  m_.Interrupt(0x13, disk);
  m_.Busy(fileCallTicks_);
}

void Dos::WriteConsole(uint8_t character) {
  stdout_.push_back(static_cast<char>(character));
  KeepNewest(stdout_, kKeptOutput);
  pc::Regs teletype;
  teletype.ax = static_cast<uint16_t>(0x0E00 | character);
  teletype.bx = 0x0007;
  m_.Interrupt(0x10, teletype);
}

void Dos::Handle(pc::Regs& r) {
  const pc::Regs asCalled = r;
  const pc::FarPtr callersStack = m_.StackPointer();
  while (true) {
    try {
      Serve(r);
      return;
    } catch (const ControlC&) {
      r = asCalled;
      m_.SetStackPointer(callersStack);
      if (ControlCEndsTheProgram(r)) End(0, Ending::kControlC);
    }
  }
}

void Dos::Serve(pc::Regs& r) {
  Memory& mem = m_.memory();
  pc::FarPtr inDos{kDataSegment, kInDos};
  mem.SetByte(inDos, static_cast<uint8_t>(mem.Byte(inDos) + 1));
  struct Leave {
    Memory& mem;
    pc::FarPtr at;
    ~Leave() { mem.SetByte(at, static_cast<uint8_t>(mem.Byte(at) - 1)); }
  } leave{mem, inDos};

  r.SetCarry(false);
  uint8_t function = r.ah();
  if (versionMajor_ < 2 && function > 0x2E) {
    r.SetAl(0);
    return;
  }
  // The console functions look for a Ctrl-C themselves; under BREAK=ON every other
  // one does so first, but for those DOS answers without entering.
  bool console = function >= 0x01 && function <= 0x0C;
  bool answeredAtOnce = function == 0x33 || function == 0x50 || function == 0x51 || function == 0x62;
  if (breakChecking_ && !console && !answeredAtOnce) CheckForControlC();
  if (HandleKeyboardInput(r) || HandleConsole(r) || HandleFiles(r) || HandleHandles(r) || HandleDirectories(r) ||
      HandleProcesses(r)) return;
  r.ax = 1;  // invalid function
  r.SetCarry(true);
}

bool Dos::HandleConsole(pc::Regs& r) {
  switch (r.ah()) {
    case 0x02:
      CheckForControlC();
      WriteConsole(r.dl());
      return true;
    case 0x09:
      CheckForControlC();
      for (pc::FarPtr at{r.ds, r.dx}; m_.memory().Byte(at) != '$'; at = at.Plus(1)) WriteConsole(m_.memory().Byte(at));
      return true;
    case 0x19: r.SetAl(2); return true;  // drive C:
    case 0x25: m_.SetVector(r.al(), {r.ds, r.dx}); return true;
    case 0x35: {
      pc::FarPtr vector = m_.Vector(r.al());
      r.es = vector.segment;
      r.bx = vector.offset;
      return true;
    }
    case 0x2A:
      AdvanceDateAtMidnight();
      r.cx = year_;
      r.dx = static_cast<uint16_t>(month_ << 8 | day_);
      r.SetAl(static_cast<uint8_t>((DaysSince1980(year_, month_, day_) + 2) % 7));  // 1 January 1980 was a Tuesday
      return true;
    case 0x2B:
      if (r.cx == 0x4445 && r.dx == 0x5351 && r.al() == 0x01 && m_.desqview().present) {
        r.bx = m_.desqview().version;
        return true;
      }
      if (r.cx >= 1980 && r.cx <= 2099 && r.dh() >= 1 && r.dh() <= 12 && r.dl() >= 1 &&
          r.dl() <= DaysInMonth(r.cx, r.dh())) {
        SetDate(r.cx, r.dh(), r.dl());
        r.SetAl(0);
      } else {
        r.SetAl(0xFF);
      }
      return true;
    case 0x2C: {
      AdvanceDateAtMidnight();
      uint64_t ticks = m_.memory().Dword(bda::At(bda::kTickCount));
      uint64_t hundredths = bda::HundredthsOfTicks(ticks);
      r.cx = static_cast<uint16_t>(hundredths / 360000 << 8 | hundredths / 6000 % 60);
      r.dx = static_cast<uint16_t>(hundredths / 100 % 60 << 8 | hundredths % 100);
      return true;
    }
    case 0x33:
      if (r.al() == 0x00) {
        r.SetDl(breakChecking_ ? 1 : 0);
      } else if (r.al() == 0x01) {
        breakChecking_ = r.dl() != 0;
      } else {
        r.SetAl(0xFF);
      }
      return true;
    case 0x30:
      r.ax = static_cast<uint16_t>(versionMinor_ << 8 | versionMajor_);
      r.bx = 0xFF00;
      r.cx = 0;
      return true;
    case 0x34:
      r.es = kDataSegment;
      r.bx = kInDos;
      return true;
    default: return false;
  }
}

bool Dos::HandleFiles(pc::Regs& r) {
  uint8_t function = r.ah();
  bool named = function == 0x3C || function == 0x5A || function == 0x5B || function == 0x3D || function == 0x41 ||
               function == 0x56;
  if (named && NotReady(TextAt({r.ds, r.dx}))) {
    FailNotReady(r, function != 0x3D || (r.al() & 7) != 0);
    return true;
  }
  bool fileCall = named || (function >= 0x3E && function <= 0x42);
  if (fileCall) WorkOnTheDisk();
  auto fail = [&r](uint16_t error) {
    r.ax = error;
    r.SetCarry(true);
  };
  auto handleFor = [&](FileTable::Outcome opened) {
    if (opened.error) return fail(opened.error);
    int handle = NewHandle(static_cast<int>(opened.value));
    if (handle < 0) {
      files_.Close(static_cast<int>(opened.value));
      return fail(4);
    }
    r.ax = static_cast<uint16_t>(handle);
  };
  switch (r.ah()) {
    case 0x3C: handleFor(files_.Create(TextAt({r.ds, r.dx}), r.cx, false)); return true;
    case 0x5B: handleFor(files_.Create(TextAt({r.ds, r.dx}), r.cx, true)); return true;
    case 0x5A: handleFor(CreateTemporaryFile(r)); return true;
    case 0x3D: handleFor(files_.Open(TextAt({r.ds, r.dx}), r.al())); return true;
    case 0x41:
      if (uint16_t error = files_.Delete(TextAt({r.ds, r.dx}))) fail(error);
      return true;
    case 0x56:
      if (uint16_t error = files_.Rename(TextAt({r.ds, r.dx}), TextAt({r.es, r.di}))) fail(error);
      return true;
    default: break;
  }
  if (r.ah() < 0x3E || r.ah() > 0x42 || r.ah() == 0x41) return false;
  auto file = FileOfHandle(r.bx);
  if (!file) {
    fail(6);
    return true;
  }
  switch (r.ah()) {
    case 0x3E: {
      files_.Close(*file);
      m_.memory().SetByte(HandleSlot(currentPsp_, r.bx), 0xFF);
      return true;
    }
    case 0x3F: {
      if (*file == FileTable::kConsole) {
        CheckForControlC();
        r.ax = ReadConsoleDevice({r.ds, r.dx}, r.cx);
        return true;
      }
      std::vector<uint8_t> buffer(r.cx);
      FileTable::Outcome got = files_.Read(*file, buffer);
      if (got.error) return fail(got.error), true;
      for (uint16_t i = 0; i < got.value; ++i) m_.memory().SetByte(pc::FarPtr{r.ds, r.dx}.Plus(i), buffer[i]);
      r.ax = static_cast<uint16_t>(got.value);
      return true;
    }
    case 0x40: {
      std::vector<uint8_t> buffer(r.cx);
      for (uint16_t i = 0; i < r.cx; ++i) buffer[i] = m_.memory().Byte(pc::FarPtr{r.ds, r.dx}.Plus(i));
      if (*file == FileTable::kConsole) {
        CheckForControlC();
        for (uint8_t c : buffer) WriteConsole(c);
        r.ax = r.cx;
        return true;
      }
      if (*file == FileTable::kPrinter) {
        uint16_t sent = 0;
        for (uint8_t c : buffer) {
          pc::Regs print;
          print.ax = c;
          m_.Interrupt(0x17, print);
          if (print.ah() & 0x29) break;
          ++sent;
        }
        r.ax = sent;
        return true;
      }
      FileTable::Outcome put = files_.Write(*file, buffer);
      if (put.error) return fail(put.error), true;
      r.ax = static_cast<uint16_t>(put.value);
      return true;
    }
    case 0x42: {
      auto offset = static_cast<int32_t>(static_cast<uint32_t>(r.cx) << 16 | r.dx);
      FileTable::Outcome moved = files_.Seek(*file, offset, r.al());
      if (moved.error) return fail(moved.error), true;
      r.ax = static_cast<uint16_t>(moved.value);
      r.dx = static_cast<uint16_t>(moved.value >> 16);
      return true;
    }
    default: return false;
  }
}

std::optional<int> Dos::FileOfHandle(uint16_t handle) const {
  if (handle >= kHandles) return std::nullopt;
  uint8_t file = m_.memory().Byte(HandleSlot(currentPsp_, handle));
  if (file == 0xFF || !files_.IsOpen(file)) return std::nullopt;
  return file;
}

int Dos::NewHandle(int file) {
  for (uint16_t handle = 0; handle < kHandles; ++handle) {
    pc::FarPtr slot = HandleSlot(currentPsp_, handle);
    if (m_.memory().Byte(slot) == 0xFF) {
      m_.memory().SetByte(slot, static_cast<uint8_t>(file));
      return handle;
    }
  }
  return -1;
}

}  // namespace sim
