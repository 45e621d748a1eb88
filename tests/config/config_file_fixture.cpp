#include "tests/config/config_file_fixture.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <type_traits>

#include "config/config_layout.h"

namespace fs = std::filesystem;

ConfigFileTest::ConfigFileTest() {
  // Short enough that a file in it stays within DOS's 64-character paths.
  char pattern[] = "/tmp/pvcfg-XXXXXX";
  directory_ = mkdtemp(pattern);
}

ConfigFileTest::~ConfigFileTest() { fs::remove_all(directory_); }

void ConfigFileTest::PutFile(std::string_view name, std::string_view bytes) const {
  std::ofstream(PathOf(name), std::ios::binary) << bytes;
}

std::string ConfigFileTest::FileBytes(std::string_view name) const {
  std::ifstream in(PathOf(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> ConfigFileTest::Listing() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory_)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Fields(const ChatConfig& config) {
  std::vector<std::string> fields;
  ForEachConfigLine(config, [&fields](const auto& field) {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, int16_t>) {
      fields.push_back(std::to_string(field));
    } else {
      fields.emplace_back(field.view());
    }
  });
  return fields;
}

std::string FileOf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

ChatConfig SampleConfig() {
  ChatConfig config;
  config.screenType = 3;
  config.pageSound = 11;
  config.sysopName.Assign("Jo Smith");
  config.reasonPrompt.Assign("NONE");
  config.unavailableText.Assign("Gone fishing.");
  config.hoursText.Assign("  Not now  ");
  config.wrapSpeed = 9600;
  for (int16_t slot = 1; slot <= kPagingSlots; ++slot) {
    config.pagingStart(slot).Assign("0" + std::to_string(slot % 10) + ":15");
    config.pagingStop(slot).Assign("1" + std::to_string(slot % 10) + ":45");
  }
  config.textColor = 5;
  config.lineColor = 2;
  config.nameColor = 1;
  config.arrowColor = 7;
  config.noCommentPrompt = 1;
  config.noWindowClear = 1;
  config.pageSeconds = 45;
  config.noF4Toggle = 1;
  config.logAtStart = 1;
  config.arrowChar.Assign("#");
  return config;
}
