#include "host/resampler.h"

#include <cmath>

namespace hexavarion {

namespace {

// 80h is the silence level: 00h..FFh become -32768..32512.
int32_t Widen(uint8_t sample) { return (static_cast<int32_t>(sample) - 0x80) * 256; }

}  // namespace

void Resampler::Convert(uint32_t in_rate_hz, uint32_t out_rate_hz, std::span<const uint8_t> in,
                        std::vector<int16_t>& out) {
  if (in.empty() || in_rate_hz == 0 || out_rate_hz == 0) return;
  const double step = static_cast<double>(in_rate_hz) / out_rate_hz;
  const auto count = static_cast<double>(in.size());
  // Sample k of the run is `previous_` for k = 0 and in[k - 1] after it; an output at place p
  // lies between samples floor(p) and floor(p) + 1.
  while (position_ < count) {
    const auto below = static_cast<size_t>(position_);
    const double fraction = position_ - static_cast<double>(below);
    const int32_t a = below == 0 ? previous_ : Widen(in[below - 1]);
    const int32_t b = Widen(in[below]);
    out.push_back(static_cast<int16_t>(std::lround(a + (b - a) * fraction)));
    position_ += step;
  }
  position_ -= count;
  previous_ = Widen(in.back());
}

void Resampler::Reset() {
  previous_ = 0;
  position_ = 0;
}

}  // namespace hexavarion
