// The chooser that the hot key pops up: a three-row bar across the top of the screen
// that offers the chat program or the host's own chat, and what follows the choice:
// the keys typed for the host and the chat request left for the chat program.
#pragma once

#include <cstdint>

#include "pc/pc.h"

namespace chooser {

// The pop-up's routine, registered with the kernel: the bar, the choice and what
// follows it.
void RunChooser();

// The chat request at 0040:00F2 to 0040:00F9 that the chat program reads: the flag
// (89, the letter Y, for a request), the day number and the seconds since midnight.
struct ChatRequest {
  uint16_t chatFlag = 0;
  uint16_t chatDay = 0;
  uint32_t chatTime = 0;
};
inline constexpr uint16_t kChatRequested = 'Y';
// Written in the order flag, day, time.
void WriteChatRequest(const ChatRequest& request);

}  // namespace chooser
