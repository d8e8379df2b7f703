#pragma once
// The card's samples at the card's rate (1 MHz / (256 - TC): 8000 Hz, 11111 Hz, ...) to the
// audio device's rate, by linear interpolation, carried on smoothly from one service point's
// few samples to the next.
//
// Our own on purpose: SDL's audio stream gathers 1024 input bytes before it converts any
// (128 ms at 8000 Hz), far more than the few milliseconds the card hands over at a time.
#include <cstdint>
#include <span>
#include <vector>

namespace hexavarion {

class Resampler {
 public:
  // Appends to `out` the samples at `out_rate_hz` that lie between the last sample of the
  // previous call and the last of `in`: unsigned 8-bit (80h silence) to signed 16-bit.
  void Convert(uint32_t in_rate_hz, uint32_t out_rate_hz, std::span<const uint8_t> in, std::vector<int16_t>& out);
  // The sound ended: the next one starts from silence.
  void Reset();

 private:
  int32_t previous_ = 0;  // the last input sample, as a signed 16-bit value
  double position_ = 0;   // the next output's place after `previous_`, in input samples
};

}  // namespace hexavarion
