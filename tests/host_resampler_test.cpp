// The resampler's band limit: a tone of the card's material keeps its level and leaves no
// image above the card's Nyquist frequency within 60 dB of it; the card's output filter.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "host/sdl/resampler.h"

namespace hexavarion {
namespace {

// The tone's level at `hz` in the samples (Goertzel), as an amplitude.
double LevelAt(const std::vector<int16_t>& samples, double hz, double rate_hz) {
  const double w = 2 * std::numbers::pi * hz / rate_hz;
  double s1 = 0;
  double s2 = 0;
  for (const int16_t x : samples) {
    const double s0 = x + 2 * std::cos(w) * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double power = s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
  return 2 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(samples.size());
}

double Decibels(double ratio) { return 20 * std::log10(ratio); }

std::vector<uint8_t> Tone(double hz, uint32_t rate_hz, double seconds) {
  std::vector<uint8_t> samples(static_cast<size_t>(seconds * rate_hz));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<uint8_t>(std::lround(128 + 100 * std::sin(2 * std::numbers::pi * hz * i / rate_hz)));
  }
  return samples;
}

TEST(Resampler, ImagesAboveTheCardsNyquistFrequencyAreMoreThan60DecibelsDown) {
  struct Case {
    uint32_t rate_hz;
    double tone_hz;
  };
  // Tones in the band the filter keeps flat (to 0.4 of the rate), at the game's two rates.
  for (const Case& c : {Case{8000, 500}, Case{8000, 1900}, Case{8000, 3200}, Case{11111, 700}, Case{11111, 4400}}) {
    Resampler resampler;
    std::vector<int16_t> out;
    const std::vector<uint8_t> in = Tone(c.tone_hz, c.rate_hz, 0.5);
    // In pieces of a service point's size, as the card hands them over.
    for (size_t at = 0; at < in.size(); at += 11) {
      resampler.Convert(c.rate_hz, 48000, std::span(in).subspan(at, std::min<size_t>(11, in.size() - at)), out);
    }
    const std::vector<int16_t> steady(out.begin() + 2400, out.end() - 2400);
    const double signal = LevelAt(steady, c.tone_hz, 48000);
    EXPECT_NEAR(Decibels(signal / (100 * 256)), 0, 0.2) << c.rate_hz << " Hz, " << c.tone_hz << " Hz";
    // The images: the tone mirrored about each multiple of the card's rate.
    for (const double image : {c.rate_hz - c.tone_hz, c.rate_hz + c.tone_hz, 2 * c.rate_hz - c.tone_hz}) {
      EXPECT_LT(Decibels(LevelAt(steady, image, 48000) / signal), -60)
          << c.rate_hz << " Hz, " << c.tone_hz << " Hz, image at " << image << " Hz";
    }
  }
}

TEST(Resampler, RatesAboveTheDevicesAreCutOffBelowTheDevicesNyquistFrequency) {
  // A 20 kHz tone at 44100 Hz on a 22050 Hz device would fold to 2050 Hz.
  Resampler resampler;
  std::vector<int16_t> out;
  resampler.Convert(44100, 22050, Tone(20000, 44100, 0.5), out);
  const std::vector<int16_t> steady(out.begin() + 1000, out.end() - 1000);
  EXPECT_LT(Decibels(LevelAt(steady, 2050, 22050) / (100 * 256)), -60);
}

TEST(OutputFilter, PassesTheLowsAndTakesTheHighsDownAsASecondOrderLowPass) {
  struct Case {
    double hz;
    double min_db, max_db;
  };
  for (const Case& c : {Case{300, -0.1, 0.1}, Case{3200, -3.3, -2.7}, Case{12800, -30, -23}}) {
    std::vector<int16_t> samples(48000);
    for (size_t i = 0; i < samples.size(); ++i) {
      samples[i] = static_cast<int16_t>(std::lround(20000 * std::sin(2 * std::numbers::pi * c.hz * i / 48000)));
    }
    OutputFilter filter;
    filter.Apply(48000, samples);
    const std::vector<int16_t> steady(samples.begin() + 4800, samples.end());
    const double db = Decibels(LevelAt(steady, c.hz, 48000) / 20000);
    EXPECT_GE(db, c.min_db) << c.hz;
    EXPECT_LE(db, c.max_db) << c.hz;
  }
}

}  // namespace
}  // namespace hexavarion
