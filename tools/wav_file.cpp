/*
 * Levels unsigned 8-bit samples and stores them as a WAV file, in two separate steps.
 * MatchLoudness measures a sound through LoudnessDb and returns a scaled copy; WriteWav stores the
 * bytes it is given at the level they have, so levelling has to come first. Measuring and scaling
 * share one conversion, with 80h as zero and 128 steps as full scale.
 */
#include "wav_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>

namespace hexavarion::tools {
namespace {

double Centred(uint8_t sample) { return (static_cast<int>(sample) - 0x80) / 128.0; }

// Low byte first, as RIFF requires, whatever the host's byte order.
void PutU16(std::array<uint8_t, 44>& header, std::size_t at, uint16_t value) {
  header[at] = static_cast<uint8_t>(value & 0xFF);
  header[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(std::array<uint8_t, 44>& header, std::size_t at, uint32_t value) {
  PutU16(header, at, static_cast<uint16_t>(value & 0xFFFF));
  PutU16(header, at + 2, static_cast<uint16_t>(value >> 16));
}

void PutTag(std::array<uint8_t, 44>& header, std::size_t at, const char (&tag)[5]) {
  for (std::size_t i = 0; i < 4; ++i) header[at + i] = static_cast<uint8_t>(tag[i]);
}

}  // namespace

bool WriteWav(const std::string& path, uint32_t rate_hz, std::span<const uint8_t> samples) {
  // Checked before the file is opened, so a rejected sound leaves an existing file untouched.
  if (samples.empty() || samples.size() > kMaxSamples) return false;
  const auto data_bytes = static_cast<uint32_t>(samples.size());
  std::array<uint8_t, 44> header{};
  PutTag(header, 0, "RIFF");
  PutU32(header, 4, 36 + data_bytes);  // everything after this field
  PutTag(header, 8, "WAVE");
  PutTag(header, 12, "fmt ");
  PutU32(header, 16, 16);       // fmt chunk size of plain PCM
  PutU16(header, 20, 1);        // format 1: PCM
  PutU16(header, 22, 1);        // one channel
  PutU32(header, 24, rate_hz);  // samples per second
  PutU32(header, 28, rate_hz);  // bytes per second: one byte a sample
  PutU16(header, 32, 1);        // block align
  PutU16(header, 34, 8);        // bits per sample
  PutTag(header, 36, "data");
  PutU32(header, 40, data_bytes);

  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(header.data()), header.size());
  out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size()));
  return static_cast<bool>(out);
}

double LoudnessDb(std::span<const uint8_t> samples) {
  double sum = 0;
  for (const uint8_t sample : samples) sum += Centred(sample) * Centred(sample);
  if (samples.empty() || sum == 0) return -std::numeric_limits<double>::infinity();
  // Factor 10, not 20, because the mean is of squares: samples all at C0h give 0.25, about -6 dB.
  return 10 * std::log10(sum / static_cast<double>(samples.size()));
}

std::vector<uint8_t> MatchLoudness(std::span<const uint8_t> samples) {
  std::vector<uint8_t> out(samples.begin(), samples.end());
  const double level = LoudnessDb(samples);
  // Silence has no level to scale from; past here the peak is above zero, so its logarithm is
  // finite.
  if (!std::isfinite(level)) return out;
  double peak = 0;
  for (const uint8_t sample : samples) peak = std::max(peak, std::abs(Centred(sample)));
  const double peak_db = 20 * std::log10(peak);
  // The smaller gain wins: level -30 and peak -6 give min(11.5, 5.5), so the sound ends at -24.5
  // dB. A negative gain makes a loud sound quieter.
  const double gain_db = std::min(kLoudnessDb - level, kPeakLimitDb - peak_db);
  const double gain = std::pow(10.0, gain_db / 20);
  for (uint8_t& sample : out) {
    const long scaled = std::lround(Centred(sample) * gain * 128);
    sample = static_cast<uint8_t>(std::clamp<long>(scaled, -128, 127) + 0x80);
  }
  return out;
}

}  // namespace hexavarion::tools
