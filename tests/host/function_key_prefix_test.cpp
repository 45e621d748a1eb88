// Ctrl+F then a digit as a function key, for terminals that keep function keys for
// themselves; and pasted text, which is only typed characters.
#include "terminal/function_key_prefix.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/key_decoder.h"

namespace host {
namespace {

using sim::Key;

KeyDecoder WithPrefix(PasteMarks paste = {}) {
  KeyTable table = KeyTable::CommonForms();
  AddFunctionKeyPrefix(table);
  return KeyDecoder(table, true, std::move(paste));
}

// The keys of `bytes`, each with whether it was pasted.
std::vector<std::pair<HostKey, bool>> DecodeAll(const KeyDecoder& decoder, std::string bytes) {
  std::vector<std::pair<HostKey, bool>> keys;
  bool pasting = false;
  while (!bytes.empty()) {
    KeyDecoder::Decoded decoded = decoder.Decode(bytes, true, pasting);
    if (decoded.length == 0) break;
    if (decoded.key) keys.emplace_back(*decoded.key, pasting);
    pasting = decoded.pasting;
    bytes.erase(0, decoded.length);
  }
  return keys;
}

TEST(FunctionKeyPrefix, CtrlFThenADigitIsAFunctionKeyAndEverythingElseAsBefore) {
  KeyDecoder decoder = WithPrefix();
  struct Case {
    std::string bytes;
    HostKey key;
  };
  const Case kCases[] = {
      {"\x06" "0", HostKey::Named(Key::kF10)}, {"\x06" "1", HostKey::Named(Key::kF1)},
      {"\x06" "9", HostKey::Named(Key::kF9)},  {"\x06\x06", HostKey::Typed('f').Ctrl()},
      {"\x1b" "0", HostKey::Typed('0').Alt()}, {"\x1b[21~", HostKey::Named(Key::kF10)},
      {"0", HostKey::Typed('0')},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    KeyDecoder::Decoded decoded = decoder.Decode(c.bytes, false);
    EXPECT_EQ(decoded.length, c.bytes.size());
    EXPECT_EQ(decoded.key, c.key);
  }
  EXPECT_EQ(decoder.Decode("\x06", false).length, 0u) << "Ctrl+F waits for its digit";
  EXPECT_EQ(decoder.Decode("\x1b", true).key, HostKey::Named(Key::kEsc)) << "Esc waits for nothing of the prefix's";
  KeyDecoder::Decoded other = decoder.Decode("\x06x", false);
  EXPECT_EQ(other.length, 1u) << "Ctrl+F then another key: both as they are";
  EXPECT_EQ(other.key, HostKey::Typed('f').Ctrl());
}

TEST(PastedText, IsTypedCharactersWithLineEndsAsEnterAndNothingElsePressed) {
  KeyDecoder decoder = WithPrefix({"\x1b[200~", "\x1b[201~"});
  HostKey enter = HostKey::Named(Key::kEnter);
  std::vector<std::pair<HostKey, bool>> expected = {
      {HostKey::Typed('a'), false},           {HostKey::Typed('d'), true}, {HostKey::Typed('i'), true},
      {HostKey::Typed('r'), true},            {enter, true},               {HostKey::Named(Key::kTab), true},
      {HostKey::Typed(0x82), true},           {enter, true},               {enter, true},
      {HostKey::Typed('0'), true},            {HostKey::Named(Key::kUp), false},
  };
  // Esc, Ctrl+F and Ctrl+C inside the paste press nothing; é is code page 437's 82h.
  EXPECT_EQ(DecodeAll(decoder, "a\x1b[200~dir\r\n\t\xc3\xa9\n\r\x1b\x06\x03" "0\x1b[201~\x1b[A"), expected);
}

}  // namespace
}  // namespace host
