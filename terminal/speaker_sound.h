// The PC's speaker on the host's sound device: a square wave at the speaker's
// frequency, played through ALSA (loaded when the first tone comes) on a thread of its
// own. Where there is no sound (no library, no device, a test machine) the tones are
// skipped without a word; the program never waits for the sound.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace host {

class SpeakerSound {
 public:
  explicit SpeakerSound(std::string device = "default") : device_(std::move(device)) {}
  ~SpeakerSound();
  SpeakerSound(const SpeakerSound&) = delete;
  SpeakerSound& operator=(const SpeakerSound&) = delete;

  // The speaker's frequency from now on; 0 is silence.
  void Play(uint32_t frequencyHz);

  // Sound frames handed to the device so far.
  uint64_t framesPlayed() const { return framesPlayed_; }

 private:
  void Sound();

  std::string device_;
  std::mutex mutex_;
  std::condition_variable changed_;
  uint32_t frequency_ = 0;
  bool ending_ = false;
  std::thread thread_;
  std::atomic<uint64_t> framesPlayed_ = 0;
};

}  // namespace host
