#include "terminal/key_decoder.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "terminal/terminfo_keys.h"

namespace host {
namespace {

using sim::Key;

HostKey K(Key key) { return HostKey::Named(key); }
HostKey C(char character) { return HostKey::Typed(static_cast<uint8_t>(character)); }

std::vector<HostKey> DecodeAll(const KeyDecoder& decoder, std::string bytes, bool complete = true) {
  std::vector<HostKey> keys;
  while (!bytes.empty()) {
    KeyDecoder::Decoded decoded = decoder.Decode(bytes, complete);
    if (decoded.length == 0) break;
    if (decoded.key) keys.push_back(*decoded.key);
    bytes.erase(0, decoded.length);
  }
  return keys;
}

struct Case {
  const char* bytes;
  HostKey key;
};

// What xterm and its kin, VT220s, rxvt, screen and tmux, and the Linux console send.
const Case kCases[] = {
    {"\x1b[A", K(Key::kUp)},
    {"\x1bOA", K(Key::kUp)},
    {"\x1b[B", K(Key::kDown)},
    {"\x1b[C", K(Key::kRight)},
    {"\x1bOD", K(Key::kLeft)},
    {"\x1b[1;5A", K(Key::kUp).Ctrl()},
    {"\x1b[1;2B", K(Key::kDown).Shift()},
    {"\x1b[1;3C", K(Key::kRight).Alt()},
    {"\x1b[1;6D", K(Key::kLeft).Shift().Ctrl()},
    {"\x1b[1;9A", K(Key::kUp).Alt()},  // Meta
    {"\x1b[a", K(Key::kUp).Shift()},
    {"\x1bOd", K(Key::kLeft).Ctrl()},
    {"\x1b[H", K(Key::kHome)},
    {"\x1bOH", K(Key::kHome)},
    {"\x1b[1~", K(Key::kHome)},
    {"\x1b[7~", K(Key::kHome)},
    {"\x1b[F", K(Key::kEnd)},
    {"\x1bOF", K(Key::kEnd)},
    {"\x1b[4~", K(Key::kEnd)},
    {"\x1b[8~", K(Key::kEnd)},
    {"\x1b[1;5H", K(Key::kHome).Ctrl()},
    {"\x1b[5~", K(Key::kPgUp)},
    {"\x1b[6~", K(Key::kPgDn)},
    {"\x1b[6;5~", K(Key::kPgDn).Ctrl()},
    {"\x1b[2~", K(Key::kIns)},
    {"\x1b[2$", K(Key::kIns).Shift()},
    {"\x1b[3~", K(Key::kDel)},
    {"\x1b[3^", K(Key::kDel).Ctrl()},
    {"\x1bOP", K(Key::kF1)},
    {"\x1b[11~", K(Key::kF1)},
    {"\x1b[[A", K(Key::kF1)},
    {"\x1b[1;2P", K(Key::kF1).Shift()},
    {"\x1bO5Q", K(Key::kF2).Ctrl()},
    {"\x1b[[E", K(Key::kF5)},
    {"\x1b[15~", K(Key::kF5)},
    {"\x1b[17~", K(Key::kF6)},
    {"\x1b[21~", K(Key::kF10)},
    {"\x1b[23~", K(Key::kF11)},
    {"\x1b[24~", K(Key::kF12)},
    {"\x1b[24;3~", K(Key::kF12).Alt()},
    {"\x1b[Z", K(Key::kTab).Shift()},
    {"\x1bOM", K(Key::kEnter)},
    {"\r", K(Key::kEnter)},
    {"\t", K(Key::kTab)},
    {"\x7f", K(Key::kBackspace)},
    {"\x08", K(Key::kBackspace)},
    {"\x03", C('c').Ctrl()},
    {"\x1a", C('z').Ctrl()},
    {"\n", C('j').Ctrl()},
    {"\x1c", C('\\').Ctrl()},
    {"\x1d", C(']').Ctrl()},
    {"\x1e", C('6').Ctrl()},
    {"\x1f", C('-').Ctrl()},
    {"a", C('a')},
    {"Q", C('Q')},
    {" ", C(' ')},
    {"~", C('~')},
    {"\x1bx", C('x').Alt()},
    {"\x1bX", C('X').Alt()},
    {"\x1b" "5", C('5').Alt()},
    {"\x1b\x01", C('a').Ctrl().Alt()},
    {"\x1b\x1b[A", K(Key::kUp).Alt()},
    {"\x1b\x7f", K(Key::kBackspace).Alt()},
    {"\xc3\xa9", HostKey::Typed(0x82)},       // é
    {"\xc3\x9f", HostKey::Typed(0xE1)},       // ß
    {"\xe2\x95\x94", HostKey::Typed(0xC9)},   // ╔
    {"\xe2\x98\xba", HostKey::Typed(0x01)},   // ☺
};

TEST(KeyDecoder, KeysInTheirSeveralForms) {
  KeyDecoder decoder(KeyTable::CommonForms(), true);
  for (const Case& c : kCases) {
    std::string bytes = c.bytes;
    KeyDecoder::Decoded decoded = decoder.Decode(bytes, false);
    EXPECT_EQ(decoded.length, bytes.size()) << testing::PrintToString(bytes);
    EXPECT_EQ(decoded.key, c.key) << testing::PrintToString(bytes);
  }
  EXPECT_EQ(decoder.Decode(std::string(1, '\0'), false).key, C('2').Ctrl());  // Ctrl+@ is the PC's Ctrl+2
}

TEST(KeyDecoder, ALoneEscWaitsForTheEscapeDelayAndIsThenTheEscKey) {
  KeyDecoder decoder(KeyTable::CommonForms(), true);
  EXPECT_EQ(decoder.Decode("\x1b", false).length, 0u);
  EXPECT_EQ(decoder.Decode("\x1b[", false).length, 0u);
  EXPECT_EQ(decoder.Decode("\x1b[1;5", false).length, 0u);
  EXPECT_EQ(decoder.Decode("\x1b\x1b", false).length, 0u);
  EXPECT_EQ(DecodeAll(decoder, "\x1b"), std::vector<HostKey>{K(Key::kEsc)});
  EXPECT_EQ(DecodeAll(decoder, "\x1b\x1b"), (std::vector<HostKey>{K(Key::kEsc), K(Key::kEsc)}));
  EXPECT_EQ(DecodeAll(decoder, "\x1b["), std::vector<HostKey>{C('[').Alt()});
  EXPECT_EQ(DecodeAll(decoder, "\x1bO"), std::vector<HostKey>{C('O').Alt()});
}

TEST(KeyDecoder, KeysThatCameTogetherComeOutInTurn) {
  KeyDecoder decoder(KeyTable::CommonForms(), true);
  EXPECT_EQ(DecodeAll(decoder, "a\x1b[Ab\x1b[1;5C\xc3\xa9\r", false),
            (std::vector<HostKey>{C('a'), K(Key::kUp), C('b'), K(Key::kRight).Ctrl(), HostKey::Typed(0x82),
                                  K(Key::kEnter)}));
}

TEST(KeyDecoder, WhatThePcCannotTypeIsSkipped) {
  KeyDecoder decoder(KeyTable::CommonForms(), true);
  // A sequence of no known key (bracketed paste's start), a character code page 437
  // lacks (€), a broken byte: each is passed over whole.
  EXPECT_EQ(DecodeAll(decoder, "\x1b[200~x\xe2\x82\xac" "y\xff" "z"), (std::vector<HostKey>{C('x'), C('y'), C('z')}));
  // A character cut short waits for its end, and is dropped when none comes.
  EXPECT_EQ(decoder.Decode("\xc3", false).length, 0u);
  EXPECT_EQ(DecodeAll(decoder, "\xc3"), std::vector<HostKey>{});
}

TEST(KeyDecoder, WithoutUtf8ABytesIsItsLatin1Character) {
  KeyDecoder decoder(KeyTable::CommonForms(), false);
  EXPECT_EQ(DecodeAll(decoder, "\xe9\xdf"), (std::vector<HostKey>{HostKey::Typed(0x82), HostKey::Typed(0xE1)}));
}

TEST(KeyDecoder, TerminfosStringsAndExtendedNamesAreRead) {
  // xterm's entry: application-mode cursor keys and the extended names of modified keys.
  int error = 0;
  ASSERT_EQ(setupterm("xterm-256color", STDERR_FILENO, &error), OK) << "no terminfo entry for xterm-256color";
  KeyTable table;
  AddTerminfoKeys(table);
  del_curterm(cur_term);
  KeyDecoder decoder(std::move(table), true);
  EXPECT_EQ(DecodeAll(decoder, "\x1bOA"), std::vector<HostKey>{K(Key::kUp)});             // kcuu1
  EXPECT_EQ(DecodeAll(decoder, "\x1b[1;5A"), std::vector<HostKey>{K(Key::kUp).Ctrl()});   // kUP5
  EXPECT_EQ(DecodeAll(decoder, "\x1b[1;2D"), std::vector<HostKey>{K(Key::kLeft).Shift()});  // kLFT
  EXPECT_EQ(DecodeAll(decoder, "\x1b[3;3~"), std::vector<HostKey>{K(Key::kDel).Alt()});   // kDC3
  EXPECT_EQ(DecodeAll(decoder, "\x1b[24~"), std::vector<HostKey>{K(Key::kF12)});          // kf12
}

TEST(KeyDecoder, ALaterStringForTheSameBytesWins) {
  KeyTable table = KeyTable::CommonForms();
  table.Add("\x1b[11~", K(Key::kF5));
  KeyDecoder decoder(std::move(table), true);
  EXPECT_EQ(DecodeAll(decoder, "\x1b[11~"), std::vector<HostKey>{K(Key::kF5)});
}

}  // namespace
}  // namespace host
