// Esc then a digit as a function key, for terminals that keep F10 for themselves.
#include "terminal/escape_digit_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal/key_decoder.h"

namespace host {
namespace {

using sim::Key;

TEST(EscapeDigitKeys, EscThenADigitIsAFunctionKeyAndEverythingElseAsBefore) {
  KeyTable table = KeyTable::CommonForms();
  AddEscapeDigitKeys(table);
  KeyDecoder decoder(table, true);
  struct Case {
    std::string bytes;
    HostKey key;
  };
  const Case kCases[] = {
      {"\x1b" "0", HostKey::Named(Key::kF10)},     {"\x1b" "1", HostKey::Named(Key::kF1)},
      {"\x1b" "9", HostKey::Named(Key::kF9)},      {"\x1b" "a", HostKey::Typed('a').Alt()},
      {"\x1b[21~", HostKey::Named(Key::kF10)},     {"0", HostKey::Typed('0')},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    KeyDecoder::Decoded decoded = decoder.Decode(c.bytes, false);
    EXPECT_EQ(decoded.length, c.bytes.size());
    EXPECT_EQ(decoded.key, c.key);
  }
  EXPECT_EQ(decoder.Decode("\x1b", false).length, 0u) << "a lone Esc waits for a digit";
  EXPECT_EQ(decoder.Decode("\x1b", true).key, HostKey::Named(Key::kEsc));
  EXPECT_EQ(KeyDecoder(KeyTable::CommonForms(), true).Decode("\x1b" "0", false).key, HostKey::Typed('0').Alt())
      << "without them, Alt+0 as before";
}

}  // namespace
}  // namespace host
