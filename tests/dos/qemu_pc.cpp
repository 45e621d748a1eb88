#include "tests/dos/qemu_pc.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>

namespace freedos {
namespace {

constexpr auto kStartLimit = std::chrono::seconds(20);

// QEMU's own key number: the make code, with 80h for a grey key's E0h prefix.
int QemuNumber(sim::Key key) {
  auto code = static_cast<uint16_t>(key);
  return (code & 0x7F) | ((code >> 8) == 0xE0 ? 0x80 : 0);
}

pid_t StartQemu(const std::filesystem::path& work, const std::filesystem::path& image) {
  std::vector<std::string> arguments = {
      "qemu-system-i386",
      "-machine", "pc,pcspk-audiodev=quiet", "-audiodev", "none,id=quiet", "-accel", "tcg", "-m", "4",
      "-drive", "file=" + image.string() + ",format=raw,if=floppy", "-boot", "a",
      "-display", "none", "-no-reboot", "-nic", "none", "-monitor", "none", "-serial", "none", "-parallel", "none",
      "-qmp", "unix:" + (work / "qmp.sock").string() + ",server=on,wait=off"};
  std::string log = (work / "qemu.log").string();
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // QEMU ends with the harness, however the harness ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return child;
}

}  // namespace

QemuPc::QemuPc(const std::filesystem::path& work, const std::filesystem::path& image)
    : work_(work), qemu_(StartQemu(work, image)) {
  auto limit = std::chrono::steady_clock::now() + kStartLimit;
  while (!qmp_.Connect((work / "qmp.sock").string())) {
    int status;
    if (waitpid(qemu_, &status, WNOHANG) == qemu_) {
      qemu_ = -1;
      std::ifstream file(work / "qemu.log");
      throw std::runtime_error("QEMU did not start: " + std::string(std::istreambuf_iterator<char>(file), {}));
    }
    if (std::chrono::steady_clock::now() > limit) throw std::runtime_error("QEMU's QMP socket did not open");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

QemuPc::~QemuPc() {
  if (qemu_ < 0) return;
  kill(qemu_, SIGKILL);
  waitpid(qemu_, nullptr, 0);
}

void QemuPc::Send(std::span<const KeyEvent> events) {
  std::string list;
  for (const KeyEvent& event : events) {
    if (!list.empty()) list += ',';
    list += "{\"type\":\"key\",\"data\":{\"down\":" + std::string(event.down ? "true" : "false") +
            ",\"key\":{\"type\":\"number\",\"data\":" + std::to_string(QemuNumber(event.key)) + "}}}";
  }
  qmp_.Execute("input-send-event", "\"events\":[" + list + "]");
}

std::vector<uint8_t> QemuPc::Read(uint32_t address, uint32_t size) {
  std::filesystem::path copy = work_ / "memory.bin";
  std::string answer = qmp_.Execute("pmemsave", "\"val\":" + std::to_string(address) + ",\"size\":" +
                                                   std::to_string(size) + ",\"filename\":" + Qmp::Quote(copy.string()));
  std::ifstream file(copy, std::ios::binary);
  std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(file), {});
  if (bytes.size() != size) {
    throw std::runtime_error("QEMU copied out " + std::to_string(bytes.size()) + " bytes, answering " + answer);
  }
  return bytes;
}

void QemuPc::Quit() {
  try {
    qmp_.Execute("quit");
  } catch (const std::runtime_error&) {
    // QEMU may close the connection before it answers.
  }
  waitpid(qemu_, nullptr, 0);
  qemu_ = -1;
}

}  // namespace freedos
