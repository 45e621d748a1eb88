// A simulated PC and a fresh host directory for the configuration file, with the
// means to put a file there byte for byte and read back what the editor left.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "config/chat_config.h"
#include "pc/sim/machine/machine.h"

class ConfigFileTest : public ::testing::Test {
 protected:
  ConfigFileTest();
  ~ConfigFileTest() override;

  // The DOS path of a file in the test's directory.
  std::string PathOf(std::string_view name) const { return directory_ + "/" + std::string(name); }
  void PutFile(std::string_view name, std::string_view bytes) const;
  std::string FileBytes(std::string_view name) const;
  // The names in the test's directory, sorted.
  std::vector<std::string> Listing() const;

  sim::Machine machine;

 private:
  std::string directory_;
};

// Every field of a record as its line of the file would show it, in file order: a
// comparison that names the field that differs.
std::vector<std::string> Fields(const ChatConfig& config);

// The file's bytes for a list of lines, CR LF after each.
std::string FileOf(const std::vector<std::string>& lines);

// A complete record in which no field holds its default, and nothing needs repair.
ChatConfig SampleConfig();
