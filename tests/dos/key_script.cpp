#include "tests/dos/key_script.h"

#include <array>

namespace keyscript {
namespace {

struct NamedKeyWord {
  std::string_view name;
  uint16_t word;
};

constexpr std::array<NamedKeyWord, 27> kNamedKeys = {{
    {"Enter", 0x1C0D}, {"Esc", 0x011B},  {"Space", 0x3920}, {"Tab", 0x0F09},   {"Backspace", 0x0E08},
    {"Up", 0x4800},    {"Down", 0x5000}, {"Left", 0x4B00},  {"Right", 0x4D00}, {"Home", 0x4700},
    {"End", 0x4F00},   {"PgUp", 0x4900}, {"PgDn", 0x5100},  {"Ins", 0x5200},   {"Del", 0x5300},
    {"F1", 0x3B00},    {"F2", 0x3C00},   {"F3", 0x3D00},    {"F4", 0x3E00},    {"F5", 0x3F00},
    {"F6", 0x4000},    {"F7", 0x4100},   {"F8", 0x4200},    {"F9", 0x4300},    {"F10", 0x4400},
    {"CtrlC", 0x2E03}, {"CtrlBreak", kCtrlBreak},
}};

class Writer {
 public:
  explicit Writer(std::span<uint8_t> steps) : steps_(steps) {}
  bool Put(Kind kind, std::span<const uint8_t> data) {
    if (data.size() > 255 || used_ + kStepHeader + data.size() > steps_.size()) return false;
    steps_[used_++] = kind;
    steps_[used_++] = static_cast<uint8_t>(data.size());
    for (uint8_t byte : data) steps_[used_++] = byte;
    return true;
  }
  bool PutWord(Kind kind, uint16_t word) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)};
    return Put(kind, bytes);
  }
  uint16_t used() const { return used_; }

 private:
  std::span<uint8_t> steps_;
  uint16_t used_ = 0;
};

std::span<const uint8_t> Bytes(std::string_view text) { return {reinterpret_cast<const uint8_t*>(text.data()), text.size()}; }

std::string_view NextWord(std::string_view& rest) {
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  size_t end = rest.find(' ');
  std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
  return word;
}

bool Number(std::string_view text, uint16_t& value) {
  if (text.empty() || text.size() > 4) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = static_cast<uint16_t>(value * 10 + (c - '0'));
  }
  return true;
}

// A key word from a key step's word: a character of its own, or a key's name.
uint16_t KeyWord(std::string_view word) {
  return word.size() == 1 ? static_cast<uint8_t>(word.front()) : NamedKey(word);
}

bool Pace(std::string_view how, uint16_t& pace) {
  if (how == "person") {
    pace = kPersonPace;
  } else if (how == "burst") {
    pace = kBurstPace;
  } else if (!Number(how, pace) || pace == 0 || pace > kFastestPace) {
    return false;
  }
  return true;
}

// `pace` is the pace in force, which a held key's steps give back at their end.
bool CompileLine(std::string_view line, Writer& out, Compiled& compiled, uint16_t& pace) {
  std::string_view rest = line;
  std::string_view command = NextWord(rest);
  if (!rest.empty()) rest.remove_prefix(1);  // the one blank after the command
  if (command.empty() || command.front() == '#') return true;
  if (command == "type") {
    for (char c : rest) {
      if (!out.PutWord(kKey, static_cast<uint8_t>(c))) return false;
    }
    return !rest.empty();
  }
  if (command == "key") {
    for (std::string_view name = NextWord(rest); !name.empty(); name = NextWord(rest)) {
      uint16_t word = NamedKey(name);
      if (word == 0 || !out.PutWord(kKey, word)) return false;
    }
    return true;
  }
  if (command == "wait") return !rest.empty() && out.Put(kWait, Bytes(rest));
  if (command == "ticks") {
    uint16_t ticks;
    return Number(rest, ticks) && out.PutWord(kTicks, ticks);
  }
  if (command == "snap") {
    ++compiled.snapshots;
    return !rest.empty() && rest.size() <= kNameLength && out.Put(kSnap, Bytes(rest));
  }
  if (command == "pace") return Pace(rest, pace) && out.PutWord(kPace, pace);
  if (command == "hold") {
    uint16_t word = KeyWord(NextWord(rest)), count;
    if (word == 0 || !Number(NextWord(rest), count) || count == 0 || !rest.empty()) return false;
    bool fits = out.PutWord(kPace, kHeldPace);
    for (uint16_t i = 0; i < count && fits; ++i) fits = out.PutWord(kKey, word);
    return fits && out.PutWord(kPace, pace);
  }
  if (command == "busy") return (rest == "on" || rest == "off") && out.PutWord(kBusy, rest == "on");
  return false;
}

}  // namespace

uint16_t NamedKey(std::string_view name) {
  for (const NamedKeyWord& key : kNamedKeys) {
    if (key.name == name) return key.word;
  }
  return 0;
}

std::string_view KeyName(uint16_t word) {
  for (const NamedKeyWord& key : kNamedKeys) {
    if (key.word == word) return key.name;
  }
  return {};
}

Compiled Compile(std::string_view text, std::span<uint8_t> steps) {
  Compiled compiled;
  Writer out(steps);
  uint16_t number = 0;
  uint16_t pace = kPersonPace;
  while (!text.empty()) {
    ++number;
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!CompileLine(line, out, compiled, pace)) {
      compiled.badLine = number;
      break;
    }
  }
  compiled.length = out.used();
  return compiled;
}

}  // namespace keyscript
