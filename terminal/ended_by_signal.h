// A signal whose default ends the program (SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGUSR1...)
// came while it ran on the terminal: thrown out of the program's wait, so that the
// terminal is given back and the signal then ends the process as it would have.
#pragma once

namespace host {

struct EndedBySignal {
  int signal = 0;
};

}  // namespace host
