#include "terminal/speaker_sound.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <signal.h>

#include <array>

namespace host {
namespace {

constexpr unsigned kRate = 44100;
constexpr unsigned kLatencyMicroseconds = 50000;
constexpr snd_pcm_uframes_t kChunk = kRate / 100;  // 10 ms: how soon a change is heard
constexpr int16_t kLoudness = 6000;
// A PC's speaker goes far higher, but nobody hears it.
constexpr uint32_t kHighestAudible = 20000;

void Quiet(const char*, int, const char*, int, const char*, ...) {}

// The few functions of ALSA's library that the speaker needs, found at run time so
// that a host without it still runs the programs.
struct Alsa {
  void* library = nullptr;
  decltype(&snd_pcm_open) open = nullptr;
  decltype(&snd_pcm_set_params) setParams = nullptr;
  decltype(&snd_pcm_nonblock) nonblock = nullptr;
  decltype(&snd_pcm_writei) writei = nullptr;
  decltype(&snd_pcm_recover) recover = nullptr;
  decltype(&snd_pcm_drop) drop = nullptr;
  decltype(&snd_pcm_prepare) prepare = nullptr;
  decltype(&snd_pcm_close) close = nullptr;
  decltype(&snd_lib_error_set_handler) setErrorHandler = nullptr;
  snd_pcm_t* pcm = nullptr;

  bool Load() {
    // Loaded once and kept: ALSA holds its configuration in the library's globals for
    // the life of the process.
    static void* const kLibrary = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    library = kLibrary;
    if (!library) return false;
    auto find = [this](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
      return function != nullptr;
    };
    return find(open, "snd_pcm_open") && find(setParams, "snd_pcm_set_params") && find(nonblock, "snd_pcm_nonblock") &&
           find(writei, "snd_pcm_writei") && find(recover, "snd_pcm_recover") && find(drop, "snd_pcm_drop") &&
           find(prepare, "snd_pcm_prepare") && find(close, "snd_pcm_close") &&
           find(setErrorHandler, "snd_lib_error_set_handler");
  }

  bool OpenDevice(const std::string& device) {
    setErrorHandler(Quiet);  // ALSA's messages would land on the program's screen
    // Opened without waiting for a busy device, then written to with waits, which
    // keep the thread at the pace of the sound.
    if (open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return false;
    if (nonblock(pcm, 0) < 0 ||
        setParams(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1, kLatencyMicroseconds) < 0) {
      close(pcm);
      pcm = nullptr;
      return false;
    }
    return true;
  }

  ~Alsa() {
    if (pcm) {
      drop(pcm);
      close(pcm);
    }
  }
};

}  // namespace

SpeakerSound::~SpeakerSound() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SpeakerSound::Play(uint32_t frequencyHz) {
  {
    std::lock_guard lock(mutex_);
    frequency_ = frequencyHz <= kHighestAudible ? frequencyHz : 0;
    if (frequency_ != 0 && !thread_.joinable()) thread_ = std::thread([this] { Sound(); });
  }
  changed_.notify_all();
}

void SpeakerSound::Sound() {
  // The program's thread takes the signals; this one only plays.
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  Alsa alsa;
  if (!alsa.Load() || !alsa.OpenDevice(device_)) return;
  std::array<int16_t, kChunk> samples;
  double phase = 0;
  bool sounding = false;
  while (true) {
    uint32_t frequency;
    {
      std::unique_lock lock(mutex_);
      if (sounding && frequency_ == 0) {
        // Silence at once: what is still in the device's buffer goes.
        alsa.drop(alsa.pcm);
        alsa.prepare(alsa.pcm);
        sounding = false;
      }
      changed_.wait(lock, [this] { return ending_ || frequency_ != 0; });
      if (ending_) return;
      frequency = frequency_;
    }
    sounding = true;
    for (int16_t& sample : samples) {
      sample = phase < 0.5 ? kLoudness : -kLoudness;
      phase += static_cast<double>(frequency) / kRate;
      if (phase >= 1) phase -= 1;
    }
    snd_pcm_sframes_t written = alsa.writei(alsa.pcm, samples.data(), samples.size());
    if (written < 0 && alsa.recover(alsa.pcm, static_cast<int>(written), 1) < 0) return;
    if (written > 0) framesPlayed_ += static_cast<uint64_t>(written);
  }
}

}  // namespace host
