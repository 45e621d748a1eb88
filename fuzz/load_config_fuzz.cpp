// Loads arbitrary bytes as a configuration file: whatever a damaged or foreign file
// holds, loading must neither crash nor leave a record that the repairs should have
// mended.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "config/config_file.h"
#include "pc/sim/machine/machine.h"

namespace {

// One machine and one file for all runs: each run only rewrites the file and loads it.
struct Rig {
  sim::Machine machine;
  std::string path = "/dev/shm/pvfuzz-" + std::to_string(getpid()) + ".cnf";
  ~Rig() { std::remove(path.c_str()); }
};

void Require(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rig rig;
  FILE* file = std::fopen(rig.path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  ChatConfig config;
  DefaultsFilled defaultsFilled = -1;
  LoadConfig(rig.path, config, defaultsFilled);
  Require(defaultsFilled >= 0 && defaultsFilled <= 4);
  Require(config.screenType != 4);
  Require(!config.pagingStart(8).empty() && !config.pagingStop(12).empty());
  Require(config.arrowColor >= 1 && config.pageSeconds >= 1 && !config.arrowChar.empty());
  return 0;
}
