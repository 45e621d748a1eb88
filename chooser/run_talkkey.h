// talkkey: a run from the command line installs the chat-key chooser resident, reports
// that a copy already is, or takes a resident copy out again with /U.
#pragma once

namespace chooser {

void RunTalkKey();

}  // namespace chooser
