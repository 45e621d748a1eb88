#include <type_traits>

#include "config/config_file.h"
#include "config/config_layout.h"
#include "config/config_path.h"
#include "config/critical_errors.h"
#include "config/repair_config.h"
#include "pc/dos.h"

void LoadConfig(std::string_view configPath, ChatConfig& config, DefaultsFilled& defaultsFilled) {
  config = ChatConfig{};
  CriticalErrorsFail noQuestions;
  // The chat program may have the file open: let it go on reading and writing.
  dos::Result opened = UsableConfigPath(configPath)
                           ? dos::OpenFile(configPath, dos::Access::kRead, dos::Sharing::kDenyNone)
                           : dos::Result{0, dos::kPathNotFound};
  if (opened.Ok()) {
    auto handle = static_cast<uint16_t>(opened.value);
    // Past the end of the file every line reads empty, so a short file gives empty
    // texts and zeros, which the repairs then fill.
    ForEachConfigLine(config, [handle](auto& field) {
      ConfigText line = ReadConfigLine(handle);
      if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, int16_t>) {
        field = NumericValue(line);
      } else {
        field = line;
      }
    });
    dos::CloseFile(handle);
  }
  defaultsFilled = RepairConfig(config);
}
