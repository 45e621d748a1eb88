// A signal that ends the program (SIGINT, SIGTERM, SIGHUP) came while it ran on the
// terminal: thrown out of the program's wait, so that the terminal is given back and
// the signal then ends the process as it would have.
#pragma once

namespace host {

struct EndedBySignal {
  int signal = 0;
};

}  // namespace host
