#include "chooser/banner.h"

#include <array>
#include <string_view>

#include "chooser/chooser_settings.h"
#include "console/checksum.h"

namespace chooser {
namespace {

using Enciphered = std::array<uint8_t, kBannerLength>;

// Each byte is mixed with the next number of a small sequence.
constexpr uint8_t kFirstKey = 0x5A;
constexpr uint8_t NextKey(uint8_t key) { return static_cast<uint8_t>(key * 5 + 0x23); }

consteval Enciphered Encipher(std::string_view plain) {
  Enciphered bytes{};
  uint8_t key = kFirstKey;
  for (size_t i = 0; i < bytes.size(); ++i, key = NextKey(key)) bytes[i] = static_cast<uint8_t>(plain[i] ^ key);
  return bytes;
}

template <typename Bytes>
constexpr std::array<char, kBannerLength> Decipher(const Bytes& bytes) {
  std::array<char, kBannerLength> plain{};
  uint8_t key = kFirstKey;
  for (size_t i = 0; i < plain.size(); ++i, key = NextKey(key)) plain[i] = static_cast<char>(bytes[i] ^ key);
  return plain;
}

// Only the enciphered bytes reach the program file.
constexpr Enciphered kEnciphered = Encipher("Palaver chat key 2.1");
// The banner's checksum, kept as a number of its own: a banner patched in the program
// file no longer matches it.
constexpr uint16_t kBannerChecksum = 0xF0C9;
static_assert(console::Checksum(Decipher(kEnciphered).data(), kBannerLength) == kBannerChecksum,
              "the banner and its checksum go together");

}  // namespace

bool DecipherBanner() {
  // Read at run time, from the program's own data, not folded by the compiler.
  const volatile uint8_t* enciphered = kEnciphered.data();
  std::array<char, kBannerLength> plain = Decipher(enciphered);
  std::string_view banner(plain.data(), plain.size());
  bannerText.Set(banner);
  return console::Checksum(plain.data(), plain.size()) == kBannerChecksum;
}

}  // namespace chooser
