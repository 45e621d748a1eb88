// What the installing run prepares for the resident chooser, kept in the program's own
// data after the kernel's state: the banner text (also the mark a later run looks for)
// and the settings that every pop-up reads.
#pragma once

#include <cstdint>
#include <string_view>

#include "chooser/far_variable.h"
#include "chooser/resident_control.h"
#include "console/text.h"
#include "pc/pc.h"

namespace chooser {

inline constexpr uint16_t kBannerLength = 20;
inline constexpr uint16_t kLongestCommandWord = 14;
inline constexpr uint16_t kChatItemLabelLength = 7;

using BannerText = Text<kBannerLength>;
using CommandWord = Text<kLongestCommandWord>;

namespace layout {

inline constexpr uint16_t kBannerText = 0x68;
static_assert(kEnd <= kBannerText);
inline constexpr uint16_t kCommandWordLength = kBannerText + kBannerLength;
inline constexpr uint16_t kCommandWord = kCommandWordLength + 1;
inline constexpr uint16_t kChatItemLabel = kCommandWord + kLongestCommandWord;
inline constexpr uint16_t kSaveBlock = kChatItemLabel + kChatItemLabelLength;
inline constexpr uint16_t kVideoSegment = kSaveBlock + 2;
inline constexpr uint16_t kBarAttr = kVideoSegment + 2;
inline constexpr uint16_t kSettingsEnd = kBarAttr + 1;
static_assert(kSettingsEnd <= pc::kProgramDataSize);

}  // namespace layout

// Texts of a fixed place and length in the program's data.
template <uint16_t kLength>
class FarText {
 public:
  constexpr explicit FarText(uint16_t offset) : offset_(offset) {}
  pc::FarPtr In(uint16_t segment) const { return FarVariable<uint8_t>(offset_).In(segment); }
  pc::FarPtr Here() const { return FarVariable<uint8_t>(offset_).Here(); }
  Text<kLength> Get(uint16_t length = kLength) const {
    Text<kLength> text;
    for (uint16_t i = 0; i < length && i < kLength; ++i) text.Append(static_cast<char>(Bytes().Byte(i)));
    return text;
  }
  void Set(std::string_view text) const {
    for (uint16_t i = 0; i < text.size() && i < kLength; ++i) Bytes().SetByte(i, static_cast<uint8_t>(text[i]));
  }

 private:
  far_place::OwnData Bytes() const { return {offset_}; }

  uint16_t offset_;
};

inline constexpr FarText<kBannerLength> bannerText{layout::kBannerText};
inline constexpr FarText<kChatItemLabelLength> chatItemLabel{layout::kChatItemLabel};
inline constexpr FarVariable<uint16_t> saveBlock{layout::kSaveBlock};
inline constexpr FarVariable<uint16_t> videoSegment{layout::kVideoSegment};
inline constexpr FarVariable<uint8_t> barAttr{layout::kBarAttr};

// The command word, 0 to 14 characters, kept with its length.
CommandWord GetCommandWord();
void SetCommandWord(std::string_view word);

}  // namespace chooser
