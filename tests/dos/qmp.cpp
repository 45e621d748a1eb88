#include "tests/dos/qmp.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace freedos {

bool Qmp::Connect(const std::string& socketPath) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (socketPath.size() >= sizeof address.sun_path) throw std::runtime_error("socket path too long: " + socketPath);
  socketPath.copy(address.sun_path, socketPath.size());
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return false;
  }
  socket_ = fd;
  ReadLine();  // the greeting
  Execute("qmp_capabilities");
  return true;
}

Qmp::~Qmp() {
  if (socket_ >= 0) close(socket_);
}

std::string Qmp::Execute(std::string_view command, std::string_view arguments) {
  std::string line = "{\"execute\":" + Quote(command);
  if (!arguments.empty()) line += ",\"arguments\":{" + std::string(arguments) + "}";
  line += "}\n";
  for (size_t sent = 0; sent < line.size();) {
    ssize_t n = send(socket_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("QEMU's QMP connection is closed");
    sent += static_cast<size_t>(n);
  }
  std::string answer = ReadAnswer();
  if (answer.rfind("{\"error\"", 0) == 0) throw std::runtime_error(std::string(command) + ": " + answer);
  return answer;
}

std::string Qmp::ReadLine() {
  size_t end;
  while ((end = received_.find('\n')) == std::string::npos) {
    char buffer[4096];
    ssize_t n = recv(socket_, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("QEMU's QMP connection is closed");
    received_.append(buffer, static_cast<size_t>(n));
  }
  std::string line = received_.substr(0, end);
  received_.erase(0, end + 1);
  return line;
}

// The next line that answers a command: one that begins with its "return" or "error";
// an event begins with its time.
std::string Qmp::ReadAnswer() {
  for (;;) {
    std::string line = ReadLine();
    if (line.rfind("{\"return\"", 0) == 0 || line.rfind("{\"error\"", 0) == 0) return line;
  }
}

std::string Qmp::Quote(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + '"';
}

}  // namespace freedos
