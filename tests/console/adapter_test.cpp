// The display adapter as the console finds it, and the screen segment each one leads to.
#include "console/adapter.h"

#include <gtest/gtest.h>

#include "console/screen.h"
#include "pc/pc.h"
#include "pc/sim/machine/machine.h"
#include "tests/support/text_page.h"

namespace {

struct Case {
  int16_t kind;
  uint8_t crtcPortLow;  // 0040:0063
  uint16_t segment;
};
constexpr Case kCases[] = {
    {console::kMda, 0xB4, 0xB000},
    {console::kHercules, 0xB4, 0xB000},
    {console::kCga, 0xD4, 0xB800},
    {console::kEgaMono, 0xB4, 0xB000},
    {console::kEgaColour, 0xD4, 0xB800},
    {console::kVgaOnMonoPort, 0xB4, 0xB000},
    {console::kVgaColour, 0xD4, 0xB800},
    {console::kMcgaMono, 0xD4, 0xB800},
    {console::kMcgaColour, 0xD4, 0xB800},
    {console::kEgaColourOtherSwitches, 0xD4, 0xB800},
    {console::kVgaMonoOnColourPort, 0xD4, 0xB800},
};

void ExpectAdapter(sim::Machine& machine, const Case& c) {
  console::Begin();
  EXPECT_EQ(console::AdapterKind(), c.kind);
  EXPECT_EQ(pc::PeekByte({0x40, 0x63}), c.crtcPortLow);
  EXPECT_EQ(console::ScreenSegment(), c.segment);
  EXPECT_EQ(console::AdapterSegment(), c.segment);
  // What the console writes there is what the person sees.
  console::WriteText("seen", 1, 1, 0x07);
  EXPECT_EQ(test::TextAt(machine, 1, 1, 4), "seen");
}

TEST(AdapterKind, EachOfTheElevenFromPowerOn) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    sim::Machine machine(sim::MachineOptions{.adapterKind = c.kind});
    ExpectAdapter(machine, c);
  }
}

TEST(AdapterKind, EachOfTheElevenAfterAChangeOfCard) {
  sim::Machine machine;
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    machine.SetAdapter(c.kind);
    ExpectAdapter(machine, c);
  }
}

}  // namespace
