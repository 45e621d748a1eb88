#include "terminal/key_decoder.h"

#include "encodings/cp437.h"
#include "encodings/utf8.h"

namespace host {
namespace {

constexpr char kEsc = 0x1B;

// The length of a control sequence that ESC [ or ESC O begins (parameters, then one
// final byte), 0 while it is not finished.
size_t SequenceLength(std::string_view bytes) {
  size_t at = 2;
  auto inRange = [&](char low, char high) { return at < bytes.size() && bytes[at] >= low && bytes[at] <= high; };
  while (inRange(0x30, 0x3F)) ++at;
  while (inRange(0x20, 0x2F)) ++at;
  if (at == bytes.size()) return 0;
  return at + 1;
}

}  // namespace

KeyDecoder::Decoded KeyDecoder::Decode(std::string_view bytes, bool complete, bool pasting) const {
  if (bytes.empty()) return {};
  if (pasting) return DecodePasted(bytes, complete);
  if (!paste_.start.empty() && bytes.starts_with(paste_.start)) return {paste_.start.size(), std::nullopt, true};
  KeyTable::Match match = table_.Find(bytes);
  if (match.longer && !complete) return {};
  if (match.key) return {match.length, match.key};
  if (bytes[0] == kEsc) return DecodeEscape(bytes, complete);
  return DecodeCharacter(bytes, complete);
}

KeyDecoder::Decoded KeyDecoder::DecodeEscape(std::string_view bytes, bool complete) const {
  if (bytes.size() == 1) return complete ? Decoded{1, HostKey::Named(sim::Key::kEsc)} : Decoded{};
  if (bytes[1] == '[' || bytes[1] == 'O') {
    // A sequence of a key the table does not know (or of no key at all) is skipped whole.
    if (size_t length = SequenceLength(bytes)) return {length, std::nullopt};
    if (!complete) return {};
  }
  if (bytes[1] == kEsc) {
    // Alt with a key that sends a sequence of its own (ESC ESC [ A), or Esc twice.
    KeyTable::Match inner = table_.Find(bytes.substr(1));
    if (inner.longer && !complete) return {};
    if (inner.key) return {1 + inner.length, inner.key->Alt()};
    return {1, HostKey::Named(sim::Key::kEsc)};
  }
  Decoded rest = Decode(bytes.substr(1), complete);
  if (rest.length == 0) return {};
  if (!rest.key) return {1 + rest.length, std::nullopt};
  return {1 + rest.length, rest.key->Alt()};
}

KeyDecoder::Decoded KeyDecoder::DecodeCharacter(std::string_view bytes, bool complete) const {
  auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x20 || lead == 0x7F) return {1, std::nullopt};
  if (lead < 0x80) return {1, HostKey::Typed(lead)};
  // Without UTF-8 a byte is taken as the Latin-1 character of that number.
  Utf8Character typed = utf8_ ? DecodeUtf8(bytes) : Utf8Character{lead, 1};
  if (typed.length == 0) return complete ? Decoded{bytes.size(), std::nullopt} : Decoded{};
  std::optional<uint8_t> byte = Cp437Of(typed.character);
  if (!byte) return {typed.length, std::nullopt};
  return {typed.length, HostKey::Typed(*byte)};
}

KeyDecoder::Decoded KeyDecoder::DecodePasted(std::string_view bytes, bool complete) const {
  if (bytes.starts_with(paste_.end)) return {paste_.end.size(), std::nullopt, false};
  if (!complete && paste_.end.starts_with(bytes)) return {};
  switch (bytes[0]) {
    case '\r':
      // CR LF is one line end, and may come in two reads.
      if (bytes.size() == 1 && !complete) return {};
      return {bytes.starts_with("\r\n") ? 2u : 1u, HostKey::Named(sim::Key::kEnter), true};
    case '\n': return {1, HostKey::Named(sim::Key::kEnter), true};
    case '\t': return {1, HostKey::Named(sim::Key::kTab), true};
    default: break;
  }
  Decoded typed = DecodeCharacter(bytes, complete);
  typed.pasting = true;
  return typed;
}

}  // namespace host
