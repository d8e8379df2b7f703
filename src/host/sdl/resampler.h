#pragma once
// The card's samples at the card's rate (1 MHz / (256 - TC): 8000 Hz, 11111 Hz, ...) to the
// audio device's rate, band-limited: each output is the input under a windowed-sinc
// low-pass (Kaiser window) cut off below the input's Nyquist frequency, so the images of the
// card's material above it stay more than 60 dB down, as behind a card's reconstruction
// filter. Carried on smoothly from one service point's few samples to the next.
//
// The filter looks kHalfTaps input samples ahead: that is the delay it adds (2 ms at
// 11111 Hz, 2.8 ms at 8000 Hz). Our own on purpose: SDL's audio stream gathers 1024 input
// bytes before it converts any (128 ms at 8000 Hz), far more than the few milliseconds the
// card hands over at a time.
//
// The card's output filter, when the mixer has it on, is a further low-pass after it (see
// OutputFilter).
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace hexavarion {

class Resampler {
 public:
  // Input samples on each side of an output's place that the filter weighs.
  static constexpr int kHalfTaps = 22;
  // The low-pass's edges, as fractions of the lower of the two rates: flat to 0.40, 60 dB and
  // more down from 0.50 (the Nyquist frequency) on.
  static constexpr double kPassEdge = 0.40;
  static constexpr double kStopEdge = 0.50;

  Resampler();

  // Appends to `out` the samples at `out_rate_hz` that the input so far determines:
  // unsigned 8-bit (80h silence) to signed 16-bit.
  void Convert(uint32_t in_rate_hz, uint32_t out_rate_hz, std::span<const uint8_t> in, std::vector<int16_t>& out);
  // The sound ended: appends what the filter still holds (its tail, into silence) and starts
  // the next sound from silence.
  void Finish(std::vector<int16_t>& out);
  // Starts afresh from silence, dropping what the filter holds.
  void Reset();

 private:
  void Prepare(uint32_t in_rate_hz, uint32_t out_rate_hz);
  void Produce(std::vector<int16_t>& out);
  double Weight(double offset) const;

  uint32_t in_rate_hz_ = 0;
  uint32_t out_rate_hz_ = 0;
  double step_ = 1;       // input samples an output
  double cutoff_ = 0.45;  // in cycles an input sample
  // The kernel, sampled kPhases times an input sample over [-kHalfTaps, kHalfTaps].
  static constexpr int kPhases = 512;
  std::vector<float> kernel_;
  // The input, with enough history for the filter: history_[0] is input sample `first_`.
  std::vector<float> history_;
  int64_t first_ = 0;
  int64_t received_ = 0;  // input samples so far
  double position_ = 0;   // the next output's place, in input samples (before the delay)
};

// The card's output low-pass filter (on at power-on; the mixer's output register switches it
// off): a second-order low-pass at 3.2 kHz at the device's rate, applied to the resampled
// samples.
class OutputFilter {
 public:
  static constexpr double kCornerHz = 3200;
  void Apply(uint32_t rate_hz, std::span<int16_t> samples);
  void Reset();

 private:
  uint32_t rate_hz_ = 0;
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace hexavarion
