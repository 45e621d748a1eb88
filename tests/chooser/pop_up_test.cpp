// The chooser's bar popped up by F10 over the board host, end to end through the
// resident kernel: what the sysop sees, the keys typed for the host, the chat request.
#include "chooser/pop_up.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/clock.h"
#include "pc/sim/bios/data_area.h"
#include "pc/sim/dos/dos.h"
#include "tests/chooser/talkkey_pc.h"

namespace {

using sim::Key;
using test::ChatRequestSeen;
using test::TalkKeyPc;
using test::Typed;

constexpr char kBarText[] = " Palaver  PCBoard  (SPACE) toggles chat program (ENTER) to begin (ESC) aborts ";

// Checks the bar on the screen, with the chat program's item selected or not.
void ExpectBar(sim::Machine& machine, bool chatSelected, uint8_t bar = 0x1F, uint8_t selected = 0x71) {
  test::Page page = machine.TextPage();
  EXPECT_EQ(test::RowText(page, 1), "\xD6" + std::string(78, '\xC4') + "\xB7");
  EXPECT_EQ(test::RowText(page, 2), "\xBA" + std::string(kBarText) + "\xBA");
  EXPECT_EQ(test::RowText(page, 3), "\xD3" + std::string(78, '\xC4') + "\xBD");
  for (int column : {1, 2, 10, 11, 19, 40, 80}) EXPECT_EQ(test::AttrAt(page, 2, column), bar) << column;
  EXPECT_EQ(test::AttrAt(page, 1, 1), bar);
  EXPECT_EQ(test::AttrAt(page, 3, 80), bar);
  for (int column = 3; column <= 9; ++column) EXPECT_EQ(test::AttrAt(page, 2, column), chatSelected ? selected : bar);
  for (int column = 12; column <= 18; ++column) EXPECT_EQ(test::AttrAt(page, 2, column), chatSelected ? bar : selected);
}

struct PopUpTest : testing::Test {
  TalkKeyPc pc;
  PopUpTest() { pc.Talkkey(""); }
};

TEST_F(PopUpTest, EnterAtOnceTypesTheCommandWordForTheHostAndLeavesAChatRequest) {
  pc.script.Tap(Key::kF10).Then([&] { ExpectBar(pc.machine, true); }).Tap(Key::kEnter).Type("#");
  EXPECT_EQ(pc.HostKeys(), Typed("PAGE\r"));
  EXPECT_EQ(pc.ChatRequest(), (ChatRequestSeen{'Y', 5280, 36000})) << "15 June 1994, 10:00:00";
  EXPECT_EQ(pc.machine.TextPage(), pc.hostPage) << "the three rows back as they were";
}

TEST_F(PopUpTest, EveryKeyButEnterAndEscTogglesTheChoice) {
  pc.script.Tap(Key::kF10).Type(" ").Then([&] { ExpectBar(pc.machine, false); });
  pc.script.Type(" ").Then([&] { ExpectBar(pc.machine, true); });
  pc.script.Type("x").Then([&] { ExpectBar(pc.machine, false); });
  pc.script.Tap(Key::kRight).Then([&] { ExpectBar(pc.machine, true); });
  pc.script.Tap(Key::kF1).Then([&] { ExpectBar(pc.machine, false); });
  pc.script.Tap(Key::kEnter).Type("#");
  EXPECT_EQ(pc.HostKeys(), std::vector<uint16_t>{test::kF10Typed}) << "ENTER on the host's item gives it F10";
  EXPECT_EQ(pc.ChatRequest(), ChatRequestSeen{});
  EXPECT_EQ(pc.machine.TextPage(), pc.hostPage);
}

TEST_F(PopUpTest, EscTypesNothingAndClearsAnEarlierRequest) {
  pc.script.Tap(Key::kF10).Tap(Key::kEnter).Type("#");
  pc.HostKeys();
  ASSERT_EQ(pc.ChatRequest().flag, 'Y');
  pc.script.Tap(Key::kF10).Tap(Key::kEsc).Type("#");
  EXPECT_TRUE(pc.HostKeys().empty());
  EXPECT_EQ(pc.ChatRequest(), ChatRequestSeen{});
  EXPECT_EQ(pc.machine.TextPage(), pc.hostPage);
}

// Lets time pass after F10 and notes the clock when the bar's row 2 is put back.
uint32_t SecondsWhenTheBarGoes(TalkKeyPc& pc) {
  uint32_t gone = 0;
  uint32_t cell = sim::Memory::Linear({0xB800, 160});  // row 2, column 1
  pc.machine.memory().Watch(cell, cell + 1, [&gone](uint32_t, uint8_t character) {
    if (character != 0xBA && gone == 0) gone = console::ClockSeconds();
  });
  pc.script.Tap(Key::kF10).Wait(250).Type("#");
  EXPECT_TRUE(pc.HostKeys().empty()) << "nothing typed";
  EXPECT_EQ(pc.ChatRequest(), ChatRequestSeen{});
  EXPECT_EQ(pc.machine.TextPage(), pc.hostPage);
  return gone;
}

TEST_F(PopUpTest, NineSecondsWithoutAChoiceEndTheBar) { EXPECT_EQ(SecondsWhenTheBarGoes(pc), 10 * 3600 + 9u); }

TEST(PopUpAtMidnight, ABarAtFiveToMidnightEndsAtFourSecondsPast) {
  TalkKeyPc pc({.hour = 23, .minute = 59, .second = 55});
  pc.Talkkey("");
  EXPECT_EQ(SecondsWhenTheBarGoes(pc), 4u);
}

TEST_F(PopUpTest, AClockSetBackWhileTheBarIsUpEndsIt) {
  // A program's clock setting moves the time of day back an hour under the bar: the
  // bar does not wait for a time that the clock reaches only in an hour.
  pc.machine.At(pc.machine.Ticks() + 5, [this] {
    pc.machine.memory().SetDword({0x40, 0x6C}, pc.machine.memory().Dword({0x40, 0x6C}) - 65543);
  });
  pc.script.Tap(Key::kF10).Wait(40).Type("#");
  EXPECT_TRUE(pc.HostKeys().empty());
  EXPECT_EQ(pc.machine.TextPage(), pc.hostPage);
}

TEST(PopUpCommandWord, AnEmptyOneTypesEnterAloneAndTheLongestFillsTheBuffer) {
  for (std::string word : {"", "ABCDEFGHIJKLMN"}) {
    SCOPED_TRACE(word);
    TalkKeyPc pc;
    pc.Talkkey(" /C:" + word);
    pc.script.Tap(Key::kF10).Tap(Key::kEnter).Type("#");
    EXPECT_EQ(pc.HostKeys(), Typed(word + "\r"));
  }
}

TEST_F(PopUpTest, KeysThatArriveBetweenEnterAndTheTypingAreDiscarded) {
  pc.script.Tap(Key::kF10).Then([&] {
    pc.machine.keyboard().Tap(Key::kEnter);
    pc.machine.keyboard().Tap(static_cast<Key>(0x2C));  // z, right behind it
  });
  pc.script.Type("#");
  EXPECT_EQ(pc.HostKeys(), Typed("PAGE\r"));
}

// Keys typed for the host that still wait when the bar comes are the host's: the bar
// reads only what is typed while it shows, and the host gets them back before the
// chosen keys, also after ESC.
TEST_F(PopUpTest, KeysThatWaitForTheHostWhenTheBarComesStayTheHosts) {
  auto typeAheadThenF10 = [this] {
    for (Key key : {static_cast<Key>(0x1E), static_cast<Key>(0x30), Key::kF10}) pc.machine.keyboard().Tap(key);  // a, b
  };
  const std::vector<uint16_t> typedAhead{0x1E61, 0x3062};
  std::vector<uint16_t> thenPage = typedAhead;
  for (uint16_t word : Typed("PAGE\r")) thenPage.push_back(word);
  pc.script.Then(typeAheadThenF10).Then([&] { ExpectBar(pc.machine, true); }).Tap(Key::kEnter).Type("#");
  EXPECT_EQ(pc.HostKeys(), thenPage);
  pc.script.Then(typeAheadThenF10).Tap(Key::kEsc).Type("#");
  EXPECT_EQ(pc.HostKeys(), typedAhead);
}

// An F10 pressed while the bar shows is the bar's, whatever follows it: an ENTER in the
// same tick ends the bar, and no second bar opens to take the next keys as toggles.
TEST_F(PopUpTest, AnF10DuringTheBarIsDroppedWhateverFollowsIt) {
  pc.script.Tap(Key::kF10).Then([&] {
    pc.machine.keyboard().Tap(Key::kF10);
    pc.machine.keyboard().Tap(Key::kEnter);
  });
  pc.script.Wait(20).Type(" x#");
  std::vector<uint16_t> keys = Typed("PAGE\r");
  keys.insert(keys.end(), {0x3920, 0x2D78});  // space and x as the keyboard types them
  EXPECT_EQ(pc.HostKeys(), keys);
}

// Under BREAK=ON DOS looks for a Ctrl-C on the chooser's own DOS calls and, on one, ends
// the current process, which during the pop-up is the chooser's. Its own handlers of
// Ctrl+Break, Ctrl-C and critical errors stand in for the host's while it runs, and the
// host's are back afterwards.
TEST_F(PopUpTest, CtrlBreakOrCtrlCDuringThePopUpLeaveTheChooserWhole) {
  constexpr Key kKeyC = static_cast<Key>(0x2E);
  pc.machine.dos().SetBreakChecking(true);
  struct Case {
    const char* what;
    std::function<void()> keys;
  };
  const Case kCases[] = {
      {"Ctrl+Break at the bar", [&] { pc.script.Tap(Key::kF10).Tap(Key::kBreak, {Key::kCtrl}); }},
      {"Ctrl-C typed ahead of F10",
       [&] {
         pc.script.Then([&] {
           pc.machine.keyboard().Press(Key::kCtrl);
           pc.machine.keyboard().Tap(kKeyC);
           pc.machine.keyboard().Release(Key::kCtrl);
           pc.machine.keyboard().Tap(Key::kF10);
         });
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<pc::FarPtr> before;
    auto vectors = [&] {
      std::vector<pc::FarPtr> now;
      for (uint8_t vector : {0x1B, 0x23, 0x24}) now.push_back(pc.machine.Vector(vector));
      return now;
    };
    pc.script.Then([&] { before = vectors(); });
    c.keys();
    pc.script.Tap(Key::kEnter).Then([&] { EXPECT_EQ(vectors(), before); }).Type("#");
    EXPECT_EQ(pc.HostKeys(), Typed("PAGE\r"));
  }
  pc.script.Tap(Key::kF10).Tap(Key::kEsc).Type("#");
  EXPECT_TRUE(pc.HostKeys().empty()) << "still resident";
}

TEST_F(PopUpTest, AHostThatAsksForItsF10BackGetsItWithNoBar) {
  pc.SetEnvironment("INPCB", "Y");
  pc.script.Tap(Key::kF10).Type("#");
  EXPECT_EQ(pc.HostKeys(), std::vector<uint16_t>{test::kF10Typed});
  EXPECT_EQ(pc.ChatRequest(), ChatRequestSeen{});
}

TEST(PopUpScreen, MonochromeAndMultitaskerColours) {
  struct Case {
    const char* what;
    int adapter;
    bool desqview;
  };
  for (const Case& c : {Case{"monochrome", 1, false}, Case{"DESQview on colour", 7, true}}) {
    SCOPED_TRACE(c.what);
    TalkKeyPc pc({.adapterKind = c.adapter});
    pc.machine.desqview().present = c.desqview;
    pc.Talkkey("");
    pc.script.Tap(Key::kF10).Then([&] { ExpectBar(pc.machine, true, 0x07, 0x70); });
    pc.script.Type(" ").Then([&] { ExpectBar(pc.machine, false, 0x07, 0x70); }).Tap(Key::kEsc).Type("#");
    pc.HostKeys();
    EXPECT_EQ(pc.machine.TextPage(), pc.hostPage);
  }
}

TEST_F(PopUpTest, TheRequestIsWrittenFlagFirstThenDayThenTime) {
  std::vector<uint32_t> order;
  uint32_t from = sim::Memory::Linear({0x40, 0xF0});
  pc.machine.memory().Watch(from, from + 16, [&](uint32_t linear, uint8_t) {
    if (order.empty() || order.back() != (linear & ~1u)) order.push_back(linear & ~1u);
  });
  pc.script.Tap(Key::kF10).Tap(Key::kEnter).Type("#");
  pc.HostKeys();
  EXPECT_EQ(order, (std::vector<uint32_t>{from + 8, from + 2, from + 4, from + 6}));
}

}  // namespace
