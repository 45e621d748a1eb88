// The QEMU machine protocol as the FreeDOS harness speaks it: JSON commands over a
// unix socket, one a line, each answered by a line of its own; the events QEMU sends
// meanwhile are passed over.
#pragma once

#include <string>
#include <string_view>

namespace freedos {

class Qmp {
 public:
  // Connects to a socket QEMU listens on and negotiates the commands' mode; false
  // while there is nothing to connect to yet.
  bool Connect(const std::string& socketPath);
  ~Qmp();

  // Runs a command with its arguments (a JSON object's members, or none) and gives
  // the answer's line; an answer of "error" throws, with QEMU's words.
  std::string Execute(std::string_view command, std::string_view arguments = {});

  // A text as a JSON string.
  static std::string Quote(std::string_view text);

 private:
  std::string ReadLine();
  std::string ReadAnswer();

  int socket_ = -1;
  std::string received_;
};

}  // namespace freedos
