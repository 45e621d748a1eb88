// The speaker: timer channel 2 (ports 42h and 43h) gives the frequency, port 61h
// switches it on and off. The tones are logged with their divisor, start and end (the
// newest few thousand), and a listener (the host's audio) can follow the speaker as it
// changes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace sim {

inline constexpr uint32_t kTimerClockHz = 1193182;
inline constexpr uint64_t kCountsPerTick = 65536;

struct Tone {
  static constexpr uint64_t kStillSounding = UINT64_MAX;

  uint16_t divisor = 0;
  uint64_t start = 0;  // in timer input counts since power-on
  uint64_t end = kStillSounding;

  uint32_t FrequencyHz() const { return divisor ? kTimerClockHz / divisor : 0; }
  // Timer ticks counted as the BIOS counts them: the tick on which the tone began and
  // the number of ticks that came while it sounded.
  uint64_t StartTick() const { return start / kCountsPerTick; }
  uint64_t LengthTicks() const { return end / kCountsPerTick - start / kCountsPerTick; }
};

class Speaker {
 public:
  // Called with the frequency when the speaker starts sounding or changes pitch, and
  // with 0 when it falls silent.
  using Listener = std::function<void(uint32_t frequencyHz)>;

  void WriteControl(uint8_t value);                // port 43h
  void WriteCounter(uint8_t value, uint64_t now);  // port 42h
  void WritePortB(uint8_t value, uint64_t now);    // port 61h
  uint8_t ReadPortB();

  const std::vector<Tone>& tones() const { return tones_; }
  void SetListener(Listener listener) { listener_ = std::move(listener); }

 private:
  bool Sounding() const { return (portB_ & 3) == 3 && divisor_ != 0; }
  void Update(uint64_t now);

  uint8_t portB_ = 0;
  uint16_t divisor_ = 0;
  uint8_t pendingLow_ = 0;
  bool expectHigh_ = false;
  bool refreshToggle_ = false;
  std::vector<Tone> tones_;
  Listener listener_;
};

}  // namespace sim
