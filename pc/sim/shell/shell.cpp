#include "pc/sim/shell/shell.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "pc/dos.h"
#include "pc/sim/dos/dos.h"

namespace sim::command {

uint16_t EnvironmentSegment() {
  uint16_t psp = dos::CurrentPsp();
  bool primary = pc::PeekWord({psp, 0x16}) == psp;
  return pc::PeekWord({psp, primary ? Machine::Current().dos().ShellEnvironmentOffset() : uint16_t{0x2C}});
}

void Print(std::string_view text) { dos::WriteStdout(text); }

void PrintError(std::string_view text) {
  constexpr uint16_t kStandardError = 2;
  dos::WriteFile(kStandardError, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

std::string_view SkipBlanks(std::string_view text) {
  return text.substr(std::min(text.find_first_not_of(" \t"), text.size()));
}

std::string Trim(std::string_view text) {
  text = SkipBlanks(text);
  return std::string(text.substr(0, text.find_last_not_of(" \t\r\n") + 1));
}

std::string_view FolderOf(std::string_view name) { return name.substr(0, name.find_last_of("\\:") + 1); }

std::string AsFolder(std::string folder) {
  if (!folder.empty() && !folder.ends_with('\\') && !folder.ends_with(':')) folder += '\\';
  return folder;
}

std::string CurrentDirectory() {
  pc::Regs drive;
  drive.ax = 0x1900;
  pc::intr(0x21, drive);
  std::array<uint8_t, 64> directory{};
  pc::FarPtr area = pc::TransferArea();
  pc::Regs current;
  current.ax = 0x4700;
  current.ds = area.segment;
  current.si = area.offset;
  pc::intr(0x21, current);
  if (!current.Carry()) pc::ReadFar(area, directory);
  directory.back() = 0;
  std::string path(reinterpret_cast<const char*>(directory.data()));
  return std::string(1, static_cast<char>('A' + drive.al())) + ":\\" + path;
}

std::string VersionText() {
  dos::Version version = dos::GetVersion();
  char text[32];
  std::snprintf(text, sizeof text, "DOS Version %u.%02u", version.major, version.minor);
  return text;
}

std::string WholePath(std::string_view name) {
  constexpr uint16_t kResult = 512;  // in the transfer area, after the name
  if (name.size() >= kResult) return {};
  pc::FarPtr area = pc::TransferArea();
  pc::WriteFar(area, {reinterpret_cast<const uint8_t*>(name.data()), name.size()});
  pc::PokeByte(area.Plus(static_cast<uint16_t>(name.size())), 0);
  pc::Regs regs;
  regs.ax = 0x6000;
  regs.ds = regs.es = area.segment;
  regs.si = area.offset;
  regs.di = static_cast<uint16_t>(area.offset + kResult);
  pc::intr(0x21, regs);
  if (regs.Carry()) return {};
  std::array<uint8_t, 128> whole{};
  pc::ReadFar(area.Plus(kResult), whole);
  whole.back() = 0;
  return reinterpret_cast<const char*>(whole.data());
}

OpenedFile::OpenedFile(std::string_view name) {
  dos::Result opened = dos::OpenFile(name, dos::Access::kRead, dos::Sharing::kDenyNone);
  opened_ = opened.Ok();
  handle_ = static_cast<uint16_t>(opened.value);
}

OpenedFile::~OpenedFile() {
  if (opened_) dos::CloseFile(handle_);
}

std::string FoundName() {
  pc::FarPtr dta = dos::GetDiskTransferAddress();
  std::string name;
  for (uint16_t at = 0x1E; at < 0x2B && pc::PeekByte(dta.Plus(at)) != 0; ++at)
    name.push_back(static_cast<char>(pc::PeekByte(dta.Plus(at))));
  return name;
}

void ShowCommand(const Shell& shell, std::string_view command) {
  if (shell.echo && !command.empty() && !command.starts_with('@')) Print("\r\n" + PromptText() + std::string(command) + "\r\n");
}

uint16_t ReadKey() {
  auto read = [] {
    pc::Regs regs;
    regs.ax = 0x0800;
    pc::intr(0x21, regs);
    return regs.al();
  };
  uint8_t character = read();
  if (character != 0) return character;
  return static_cast<uint16_t>(read() << 8);
}

}  // namespace sim::command
