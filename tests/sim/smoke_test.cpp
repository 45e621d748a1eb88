#include <gtest/gtest.h>

#include "console/keyboard.h"
#include "console/screen.h"
#include "pc/dos.h"
#include "pc/sim/dos/dos.h"
#include "pc/sim/machine/machine.h"
#include "pc/sim/script.h"

using namespace sim;

TEST(Smoke, ProgramReadsScriptedKeysThroughDos) {
  Machine machine;
  Script script(machine);
  script.Type("a").Tap(Key::kUp).Type("Q").Tap(Key::kF1);
  std::vector<KeyCode> keys;
  int code = machine.Run([&] {
    while (keys.size() < 4) {
      KeyCode key = console::ReadKeyThroughDos();
      if (key != 0) keys.push_back(key);
      else pc::idle();
    }
    dos::Exit(3);
  });
  EXPECT_EQ(code, 3);
  EXPECT_EQ(keys, (std::vector<KeyCode>{'a', -72, 'Q', -59}));
}

TEST(Smoke, WriteTextLandsInTextPage) {
  Machine machine;
  console::Begin();
  console::WriteText("Hi", 2, 3, 0x1F);
  auto page = machine.TextPage();
  EXPECT_EQ(page[160 + 4], 'H');
  EXPECT_EQ(page[160 + 5], 0x1F);
}
