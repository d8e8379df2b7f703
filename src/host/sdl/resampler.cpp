#include "host/sdl/resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hexavarion {

namespace {

// 80h is the silence level: 00h..FFh become -32768..32512.
float Widen(uint8_t sample) { return static_cast<float>((static_cast<int32_t>(sample) - 0x80) * 256); }

// The zeroth-order modified Bessel function, by its series.
double BesselI0(double x) {
  double sum = 1;
  double term = 1;
  for (int k = 1; k < 40; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
  }
  return sum;
}

// Kaiser's beta for 70 dB of attenuation: a margin over the 60 dB asked for.
constexpr double kKaiserBeta = 6.76;

}  // namespace

Resampler::Resampler() { Reset(); }

void Resampler::Prepare(uint32_t in_rate_hz, uint32_t out_rate_hz) {
  if (in_rate_hz == in_rate_hz_ && out_rate_hz == out_rate_hz_) return;
  in_rate_hz_ = in_rate_hz;
  out_rate_hz_ = out_rate_hz;
  step_ = static_cast<double>(in_rate_hz) / out_rate_hz;
  // Cut off at the middle of the transition band, below the lower Nyquist frequency.
  const double lower = std::min(1.0, 1.0 / step_);  // the lower rate, in input rates
  cutoff_ = (kPassEdge + kStopEdge) / 2 * lower;
  const int points = 2 * kHalfTaps * kPhases + 1;
  kernel_.assign(static_cast<size_t>(points), 0.0f);
  const double beta_norm = BesselI0(kKaiserBeta);
  for (int i = 0; i < points; ++i) {
    const double x = static_cast<double>(i - kHalfTaps * kPhases) / kPhases;  // input samples
    const double r = x / kHalfTaps;
    const double window = BesselI0(kKaiserBeta * std::sqrt(std::max(0.0, 1 - r * r))) / beta_norm;
    const double arg = 2 * cutoff_ * x;
    const double sinc = x == 0 ? 1 : std::sin(std::numbers::pi * arg) / (std::numbers::pi * arg);
    kernel_[static_cast<size_t>(i)] = static_cast<float>(2 * cutoff_ * sinc * window);
  }
}

double Resampler::Weight(double offset) const {
  // offset in input samples, |offset| <= kHalfTaps; linear between the table's points.
  const double at = (offset + kHalfTaps) * kPhases;
  const auto below = static_cast<size_t>(at);
  if (below + 1 >= kernel_.size()) return kernel_.back();
  const double fraction = at - static_cast<double>(below);
  return kernel_[below] + (kernel_[below + 1] - kernel_[below]) * fraction;
}

void Resampler::Convert(uint32_t in_rate_hz, uint32_t out_rate_hz, std::span<const uint8_t> in,
                        std::vector<int16_t>& out) {
  if (in.empty() || in_rate_hz == 0 || out_rate_hz == 0) return;
  Prepare(in_rate_hz, out_rate_hz);
  for (const uint8_t sample : in) history_.push_back(Widen(sample));
  received_ += static_cast<int64_t>(in.size());
  Produce(out);
}

void Resampler::Produce(std::vector<int16_t>& out) {
  // An output at place p weighs the inputs within kHalfTaps of p: it is due once the input
  // reaches floor(p) + kHalfTaps. Sample k of the stream is input k - 1 (sample 0, silence,
  // is where the stream starts from), so the first sound's first sample is ramped into.
  for (;;) {
    const auto centre = static_cast<int64_t>(std::floor(position_));
    if (centre + kHalfTaps > received_) break;
    double sum = 0;
    for (int64_t k = centre - kHalfTaps + 1; k <= centre + kHalfTaps; ++k) {
      const int64_t index = k - 1 - first_;  // input k - 1 in history_
      if (index < 0 || index >= static_cast<int64_t>(history_.size())) continue;
      sum += history_[static_cast<size_t>(index)] * Weight(position_ - static_cast<double>(k));
    }
    out.push_back(static_cast<int16_t>(std::clamp<long>(std::lround(sum), -32768, 32767)));
    position_ += step_;
  }
  // The history the next output still needs.
  const int64_t needed_from = static_cast<int64_t>(std::floor(position_)) - kHalfTaps;  // as input index k - 1
  const int64_t drop = std::clamp<int64_t>(needed_from - first_, 0, static_cast<int64_t>(history_.size()));
  history_.erase(history_.begin(), history_.begin() + drop);
  first_ += drop;
}

void Resampler::Finish(std::vector<int16_t>& out) {
  if (received_ > 0 && in_rate_hz_ != 0) {
    // The filter's tail into silence.
    for (int i = 0; i < 2 * kHalfTaps; ++i) history_.push_back(0.0f);
    received_ += 2 * kHalfTaps;
    Produce(out);
  }
  Reset();
}

void Resampler::Reset() {
  history_.clear();
  first_ = 0;
  received_ = 0;
  position_ = 0;
}

void OutputFilter::Apply(uint32_t rate_hz, std::span<int16_t> samples) {
  if (rate_hz == 0) return;
  if (rate_hz != rate_hz_) {
    // A Butterworth low-pass by the bilinear transform.
    rate_hz_ = rate_hz;
    const double k = std::tan(std::numbers::pi * kCornerHz / rate_hz);
    const double q = std::numbers::sqrt2 / 2;
    const double norm = 1 / (1 + k / q + k * k);
    b0_ = k * k * norm;
    b1_ = 2 * b0_;
    b2_ = b0_;
    a1_ = 2 * (k * k - 1) * norm;
    a2_ = (1 - k / q + k * k) * norm;
  }
  for (int16_t& sample : samples) {
    const double x = sample;
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    sample = static_cast<int16_t>(std::clamp<long>(std::lround(y), -32768, 32767));
  }
}

void OutputFilter::Reset() { x1_ = x2_ = y1_ = y2_ = 0; }

}  // namespace hexavarion
