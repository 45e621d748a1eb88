// The DESQview multitasker: found or not, its window's shadow buffer, and the pause.
#include "console/desqview.h"

#include <gtest/gtest.h>

#include "console/screen.h"
#include "pc/dos.h"
#include "pc/pc.h"
#include "pc/sim/machine/machine.h"
#include "tests/support/text_page.h"

namespace {

TEST(Desqview, AbsentGivesZerosAndThePauseDoesNoHarm) {
  sim::Machine machine;
  console::Begin();
  EXPECT_EQ(console::DesqviewVersion(), 0);
  EXPECT_EQ(console::ShadowBuffer(), 0);
  console::GiveUpTimeSlice();
  EXPECT_EQ(machine.desqview().pauses, 0u);
  // The check borrows DOS's set-date call: the date stays as it was.
  EXPECT_EQ(dos::GetDate().year, 1994);
}

TEST(Desqview, PresentGivesItsVersionShadowBufferAndPauses) {
  sim::Machine machine;
  machine.desqview().present = true;
  console::Begin();
  EXPECT_EQ(console::DesqviewVersion(), 0x0240);
  uint16_t shadow = console::ShadowBuffer();
  EXPECT_EQ(shadow, machine.desqview().shadowSegment);
  console::GiveUpTimeSlice();
  console::GiveUpTimeSlice();
  EXPECT_EQ(machine.desqview().pauses, 2u);

  // Writing to the window's buffer is what shows in the window.
  console::UseScreenSegment(shadow);
  console::WriteText("window", 1, 1, 0x07);
  EXPECT_EQ(test::TextAt(machine, 1, 1, 6), "window");
  EXPECT_EQ(pc::PeekByte({0xB800, 0}), ' ');
}

TEST(Desqview, ShadowBufferOfAMonochromeScreen) {
  sim::Machine machine(sim::MachineOptions{.adapterKind = 1});
  machine.desqview().present = true;
  machine.desqview().shadowSegment = 0x9F00;
  console::Begin();
  EXPECT_EQ(console::ShadowBuffer(), 0x9F00);
}

}  // namespace
