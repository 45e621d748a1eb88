#include "terminal/speaker_sound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace host {
namespace {

bool Within(const std::function<bool()>& condition) {
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(SpeakerSound, ATonePlaysOnTheDeviceUntilSilence) {
  // ALSA's null device takes the sound and discards it, on any host with the library.
  SpeakerSound sound("null");
  sound.Play(896);
  ASSERT_TRUE(Within([&] { return sound.framesPlayed() > 0; })) << "no sound reached the device";
  sound.Play(0);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  uint64_t silent = sound.framesPlayed();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(sound.framesPlayed(), silent) << "the tone went on after silence";
}

TEST(SpeakerSound, WithoutADeviceTonesAreSkipped) {
  SpeakerSound sound("no such device");
  for (uint32_t frequency : {440u, 0u, 1000u}) sound.Play(frequency);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(sound.framesPlayed(), 0u);
}

}  // namespace
}  // namespace host
