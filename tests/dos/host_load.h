// Keeps the machine that runs QEMU busy: a thread that spins on each processor, so
// that the emulated PC answers its keyboard late, as a loaded board machine does.
#pragma once

#include <atomic>
#include <thread>
#include <vector>

namespace freedos {

class HostLoad {
 public:
  ~HostLoad() { Stop(); }

  void Start() {
    if (!spinners_.empty()) return;
    running_ = true;
    for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i) {
      spinners_.emplace_back([this] {
        while (running_.load(std::memory_order_relaxed)) {
        }
      });
    }
  }

  void Stop() {
    running_ = false;
    for (std::thread& spinner : spinners_) spinner.join();
    spinners_.clear();
  }

 private:
  std::atomic<bool> running_{false};
  std::vector<std::thread> spinners_;
};

}  // namespace freedos
