// CHATREQ: the chat-request record in the BIOS inter-application area as the chat
// program reads it, on standard output: chatFlag at 0040:00F8 (89, the letter Y, for a
// request), chatDay at 0040:00F2 (days from 1 January 1980 = 1) shown as a date, and
// chatTime at 0040:00F4 (seconds since midnight, low word first) shown as a time; or
// that there is no request.
#pragma once

namespace session {

void RunChatRequestReport();

}  // namespace session
