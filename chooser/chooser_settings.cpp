#include "chooser/chooser_settings.h"

namespace chooser {
namespace {

constexpr FarVariable<uint8_t> commandWordLength{layout::kCommandWordLength};
constexpr FarText<kLongestCommandWord> commandWordText{layout::kCommandWord};

}  // namespace

CommandWord GetCommandWord() { return commandWordText.Get(commandWordLength.Get()); }

void SetCommandWord(std::string_view word) {
  CommandWord kept(word);
  commandWordLength.Set(static_cast<uint8_t>(kept.size()));
  commandWordText.Set(kept);
}

}  // namespace chooser
