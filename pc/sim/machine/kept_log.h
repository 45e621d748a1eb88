// The records the machine keeps for a test and the host to read (what went to standard
// output, the speaker's tones, a printer's paper, the commands run): their newest part,
// so that a machine that runs for days keeps no more than a test ever reads.
#pragma once

#include <cstddef>

namespace sim {

// Drops the oldest entries once the log holds twice `kept`, keeping the newest `kept`:
// a test's whole log, and no copying on every entry.
template <typename Log>
void KeepNewest(Log& log, size_t kept) {
  if (log.size() > 2 * kept) log.erase(log.begin(), log.end() - static_cast<long>(kept));
}

}  // namespace sim
