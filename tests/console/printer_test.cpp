// The printers on LPT1 to LPT3: the ready test and sending with two tries a character,
// read back from what each simulated printer received.
#include "console/printer.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/dos.h"
#include "pc/pc.h"
#include "pc/sim/machine/machine.h"

namespace {

std::string Received(sim::Machine& machine, int port) {
  const auto& bytes = machine.printers()[static_cast<size_t>(port - 1)].received;
  return {bytes.begin(), bytes.end()};
}

struct Status {
  const char* what;
  uint8_t status;
  bool ready;
};
constexpr Status kStatuses[] = {
    {"ready", 0x90, true},
    {"acknowledge set", 0xD0, true},
    {"busy", 0x10, false},
    {"out of paper", 0xB0, false},
    {"I/O error", 0x98, false},
    {"not selected", 0x80, false},
    {"time-out", 0x91, false},
    {"switched off", 0x00, false},
};

TEST(Printer, ReadyTestSendsABlankAndABackspace) {
  for (const Status& s : kStatuses) {
    SCOPED_TRACE(s.what);
    for (int16_t port = 1; port <= 3; ++port) {
      sim::Machine machine;
      machine.printers()[static_cast<size_t>(port - 1)].status = s.status;
      EXPECT_EQ(console::PrinterReady(port), s.ready) << "LPT" << port;
      EXPECT_EQ(Received(machine, port), s.ready ? " \b" : "") << "LPT" << port;
    }
  }
}

TEST(Printer, SendGivesTheCountSent) {
  for (const Status& s : kStatuses) {
    SCOPED_TRACE(s.what);
    sim::Machine machine;
    machine.printers()[1].status = s.status;
    EXPECT_EQ(console::PrinterSend(2, "RING\r\n"), s.ready ? 6 : 0);
    EXPECT_EQ(Received(machine, 2), s.ready ? "RING\r\n" : "");
    EXPECT_TRUE(machine.printers()[0].received.empty());
  }
}

TEST(Printer, NoSuchPortIsNeverReady) {
  for (int16_t port : {0, 4, -1}) {
    sim::Machine machine;
    EXPECT_FALSE(console::PrinterReady(port)) << port;
    EXPECT_EQ(console::PrinterSend(port, "x"), 0) << port;
  }
}

TEST(Printer, ThePortTableSaysWhichPrinterEachPortIs) {
  struct Case {
    const char* what;
    uint16_t lpt1, lpt2;  // the table's first two entries
    bool ready;
    std::string first, second;  // what the printers at 378h and 278h received
  };
  const Case kCases[] = {
      {"as the BIOS found them", 0x378, 0x278, true, " \bRING", ""},
      {"LPT1 and LPT2 swapped", 0x278, 0x378, true, "", " \bRING"},
      {"no LPT1 listed", 0, 0x278, false, "", ""},
      {"a port with no printer on it", 0x3E0, 0x278, false, "", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    sim::Machine machine;
    pc::PokeWord({0x0040, 0x0008}, c.lpt1);
    pc::PokeWord({0x0040, 0x000A}, c.lpt2);
    EXPECT_EQ(console::PrinterReady(1), c.ready);
    if (c.ready) console::PrinterSend(1, "RING");
    EXPECT_EQ(Received(machine, 1), c.first);
    EXPECT_EQ(Received(machine, 2), c.second);
  }
}

TEST(Printer, AnUnlistedPortLeavesTheRegistersAsTheyWere) {
  sim::Machine machine;
  pc::PokeWord({0x0040, 0x000A}, 0);
  pc::Regs regs;
  regs.ax = 0x0207;  // status of LPT2
  regs.dx = 1;
  pc::intr(0x17, regs);
  EXPECT_EQ(regs.ax, 0x0207);
}

// A printer that fails the first try of every character, and after `acceptLimit`
// characters fails both: put in front of the BIOS's printer service.
pc::FarPtr biosPrinter;
int tries = 0;
int accepted = 0;
int acceptLimit = 0;
pc::HandlerEnd Flaky(pc::Regs& regs) {
  if (regs.ah() != 0x00) return pc::PassOn(biosPrinter);
  if (++tries % 2 == 1 || accepted == acceptLimit) {
    regs.SetAh(0x11);  // busy: the BIOS timed out
    return pc::kReturnFromInterrupt;
  }
  ++accepted;
  return pc::PassOn(biosPrinter);
}

TEST(Printer, EachCharacterHasTwoTries) {
  struct Case {
    int limit;
    int16_t sent;
    std::string received;
  };
  const Case kCases[] = {{100, 5, "HELLO"}, {3, 3, "HEL"}, {0, 0, ""}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.limit);
    sim::Machine machine;
    biosPrinter = dos::GetVector(0x17);
    dos::SetVector(0x17, pc::HandlerAddress(Flaky));
    tries = accepted = 0;
    acceptLimit = c.limit;
    EXPECT_EQ(console::PrinterSend(1, "HELLO"), c.sent);
    EXPECT_EQ(Received(machine, 1), c.received);
  }
}

}  // namespace
