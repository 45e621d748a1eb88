// CHATREQ: the chat-request record as the chat program reads it.
#include "session/chat_request_report.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/sim/dos/dos.h"
#include "pc/sim/machine/machine.h"

namespace {

TEST(ChatRequestReport, TheFlagTheDayAsADateAndTheTimeOrNoRequest) {
  struct Case {
    uint16_t flag, day;
    uint32_t time;
    const char* output;
  };
  const Case kCases[] = {
      {89, 7306, 36005,
       "Chat request: Y (chatFlag at 0040:00F8 is 89)\r\n"
       "Day:  01-01-2000 (chatDay at 0040:00F2 is 7306)\r\n"
       "Time: 10:00:05 (chatTime at 0040:00F4 is 36005)\r\n"},
      {89, 366, 86399,
       "Chat request: Y (chatFlag at 0040:00F8 is 89)\r\n"
       "Day:  12-31-1980 (chatDay at 0040:00F2 is 366)\r\n"
       "Time: 23:59:59 (chatTime at 0040:00F4 is 86399)\r\n"},
      {89, 0, 86400,
       "Chat request: Y (chatFlag at 0040:00F8 is 89)\r\n"
       "Day:  not a date (chatDay at 0040:00F2 is 0)\r\n"
       "Time: not a time of day (chatTime at 0040:00F4 is 86400)\r\n"},
      {0, 0, 0, "No chat request (chatFlag at 0040:00F8 is 0)\r\n"},
      {'N', 7306, 36005, "No chat request (chatFlag at 0040:00F8 is 78)\r\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.output);
    sim::Machine machine;
    machine.memory().SetWord({0x40, 0xF8}, c.flag);
    machine.memory().SetWord({0x40, 0xF2}, c.day);
    machine.memory().SetDword({0x40, 0xF4}, c.time);
    machine.Run(session::RunChatRequestReport);
    EXPECT_EQ(machine.dos().standardOutput(), c.output);
  }
}

}  // namespace
