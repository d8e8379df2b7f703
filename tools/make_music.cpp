// Composes the game's three tunes and writes them as WAV files of unsigned 8-bit mono
// samples at the rates the game plays them at:
//   "Zerlin.wav"  the title music, 8000 Hz
//   "youwin.wav"  the win jingle, 11000 Hz
//   "youlose.wav" the loss jingle, 8000 Hz
//   make_music <output folder>
// Every voice is additive synthesis of a square, triangle or sawtooth wave with only the
// harmonics below a cut-off under half the rate, so nothing folds back as a hiss at 8 kHz.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "wav_file.h"

namespace {

using hexavarion::tools::kMaxSamples;
using hexavarion::tools::WriteWav;

enum class Wave { kSquare, kTriangle, kSaw };

struct Envelope {
  double attack_s = 0.005;
  double decay_s = 0.08;
  double sustain = 0.6;  // level held after the decay, of the peak
  double release_s = 0.06;
};

struct Voice {
  Wave wave = Wave::kSquare;
  double gain = 1.0;
  Envelope envelope{};
  double vibrato_hz = 0.0;
  double vibrato_depth = 0.0;  // in semitones
  double glide_semitones = 0.0;  // pitch bend over the note's length (the sad trombone droop)
};

// One note of a voice: a MIDI key (69 = A4 = 440 Hz), when it starts and how long it is held,
// both in beats.
struct Note {
  int key = 69;
  double start_beats = 0.0;
  double length_beats = 1.0;
};

struct Tune {
  uint32_t rate_hz = 8000;
  double beat_s = 0.5;
  double cutoff_hz = 3000.0;
  double echo_s = 0.0;
  double echo_gain = 0.0;
};

double Harmonics(Wave wave, double phase, double frequency_hz, double cutoff_hz) {
  double sum = 0.0;
  for (int k = 1; k * frequency_hz < cutoff_hz; ++k) {
    const double partial = std::sin(k * phase);
    switch (wave) {
      case Wave::kSquare:
        if (k % 2 == 1) sum += partial / k;
        break;
      case Wave::kTriangle:
        if (k % 2 == 1) sum += ((k / 2) % 2 == 0 ? 1.0 : -1.0) * partial / (k * k);
        break;
      case Wave::kSaw:
        sum += (k % 2 == 1 ? 1.0 : -1.0) * partial / k;
        break;
    }
  }
  return sum;
}

double Level(const Envelope& envelope, double t_s, double held_s) {
  if (t_s < envelope.attack_s) return t_s / envelope.attack_s;
  double level = envelope.sustain;
  const double after_attack_s = t_s - envelope.attack_s;
  if (after_attack_s < envelope.decay_s) {
    level = 1.0 - (1.0 - envelope.sustain) * after_attack_s / envelope.decay_s;
  }
  if (t_s > held_s) level *= std::max(0.0, 1.0 - (t_s - held_s) / envelope.release_s);
  return level;
}

void AddNotes(std::vector<double>& mix, const Tune& tune, const Voice& voice, const std::vector<Note>& notes) {
  const double rate = tune.rate_hz;
  for (const Note& note : notes) {
    const double held_s = note.length_beats * tune.beat_s;
    const auto first = static_cast<std::size_t>(note.start_beats * tune.beat_s * rate);
    const auto count = static_cast<std::size_t>((held_s + voice.envelope.release_s) * rate);
    double phase = 0.0;
    for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
      const double t_s = i / rate;
      const double bend = voice.glide_semitones * t_s / held_s +
                          voice.vibrato_depth * std::sin(2.0 * std::numbers::pi * voice.vibrato_hz * t_s);
      const double frequency_hz = 440.0 * std::pow(2.0, (note.key - 69 + bend) / 12.0);
      phase += 2.0 * std::numbers::pi * frequency_hz / rate;
      mix[first + i] +=
          voice.gain * Level(voice.envelope, t_s, held_s) * Harmonics(voice.wave, phase, frequency_hz, tune.cutoff_hz);
    }
  }
}

// Adds the echo and a 40 ms fade at the end (no click when the sound stops), then scales the
// peak to 85 % of the 8-bit range around the silence level 80h.
std::vector<uint8_t> Finish(std::vector<double> mix, const Tune& tune) {
  const auto delay = static_cast<std::size_t>(tune.echo_s * tune.rate_hz);
  if (delay > 0) {
    for (std::size_t i = mix.size(); i-- > delay;) mix[i] += tune.echo_gain * mix[i - delay];
  }
  const std::size_t fade = std::min(mix.size(), static_cast<std::size_t>(0.04 * tune.rate_hz));
  for (std::size_t i = 0; i < fade; ++i) mix[mix.size() - 1 - i] *= static_cast<double>(i) / fade;
  double peak = 0.0;
  for (double v : mix) peak = std::max(peak, std::abs(v));
  std::vector<uint8_t> samples;
  samples.reserve(mix.size());
  for (double v : mix) samples.push_back(static_cast<uint8_t>(std::lround(128.0 + 127.0 * 0.85 * v / peak)));
  return samples;
}

std::vector<double> Silence(const Tune& tune, double length_s) {
  return std::vector<double>(static_cast<std::size_t>(length_s * tune.rate_hz), 0.0);
}

// The title: two bars in D minor over D, F, C, D in the bass, a square lead with a soft echo.
std::vector<uint8_t> TitleMusic() {
  const Tune tune{.rate_hz = 8000, .beat_s = 0.22, .cutoff_hz = 3000.0, .echo_s = 0.165, .echo_gain = 0.3};
  auto mix = Silence(tune, 3.9);
  const Voice lead{.wave = Wave::kSquare, .gain = 0.55, .envelope = {.decay_s = 0.12, .sustain = 0.55, .release_s = 0.08},
                   .vibrato_hz = 5.5, .vibrato_depth = 0.08};
  AddNotes(mix, tune, lead,
           {{74, 0, 1}, {77, 1, 1}, {81, 2, 1}, {86, 3, 2}, {84, 5, 1}, {81, 6, 1}, {77, 7, 1},
            {79, 8, 1}, {81, 9, 1}, {77, 10, 1}, {76, 11, 1}, {74, 12, 3.6}});
  const Voice bass{.wave = Wave::kTriangle, .gain = 0.9, .envelope = {.decay_s = 0.3, .sustain = 0.7, .release_s = 0.15}};
  AddNotes(mix, tune, bass, {{50, 0, 3.8}, {53, 4, 3.8}, {48, 8, 3.8}, {50, 12, 3.6}});
  const Voice pad{.wave = Wave::kTriangle, .gain = 0.25, .envelope = {.attack_s = 0.08, .decay_s = 0.4, .sustain = 0.8, .release_s = 0.2}};
  AddNotes(mix, tune, pad, {{62, 0, 3.8}, {65, 0, 3.8}, {65, 4, 3.8}, {69, 4, 3.8},
                            {64, 8, 3.8}, {67, 8, 3.8}, {62, 12, 3.6}, {65, 12, 3.6}});
  return Finish(std::move(mix), tune);
}

// The win: a rising C major fanfare that ends on a held C with a bright chord under it.
std::vector<uint8_t> WinJingle() {
  const Tune tune{.rate_hz = 11000, .beat_s = 0.11, .cutoff_hz = 4500.0, .echo_s = 0.09, .echo_gain = 0.25};
  auto mix = Silence(tune, 1.9);
  const Voice lead{.wave = Wave::kSquare, .gain = 0.55, .envelope = {.decay_s = 0.06, .sustain = 0.7, .release_s = 0.1},
                   .vibrato_hz = 6.0, .vibrato_depth = 0.1};
  AddNotes(mix, tune, lead, {{72, 0, 1}, {76, 1, 1}, {79, 2, 1}, {84, 3, 2}, {79, 5, 1}, {84, 6, 8.5}});
  const Voice chord{.wave = Wave::kTriangle, .gain = 0.45, .envelope = {.attack_s = 0.02, .decay_s = 0.3, .sustain = 0.6, .release_s = 0.2}};
  AddNotes(mix, tune, chord, {{48, 0, 5.5}, {55, 6, 8.5}, {60, 6, 8.5}, {64, 6, 8.5}, {67, 6, 8.5}});
  return Finish(std::move(mix), tune);
}

// The loss: four falling notes of a sawtooth "trombone", the last one drooping and wobbling.
std::vector<uint8_t> LoseJingle() {
  const Tune tune{.rate_hz = 8000, .beat_s = 0.34, .cutoff_hz = 2500.0};
  auto mix = Silence(tune, 2.3);
  const Envelope brass{.attack_s = 0.03, .decay_s = 0.1, .sustain = 0.8, .release_s = 0.12};
  const Voice falling{.wave = Wave::kSaw, .gain = 0.7, .envelope = brass, .vibrato_hz = 5.0, .vibrato_depth = 0.05};
  AddNotes(mix, tune, falling, {{67, 0, 0.85}, {66, 1, 0.85}, {65, 2, 0.85}});
  const Voice last{.wave = Wave::kSaw, .gain = 0.7, .envelope = brass, .vibrato_hz = 5.5, .vibrato_depth = 0.3, .glide_semitones = -1.0};
  AddNotes(mix, tune, last, {{64, 3, 2.9}});
  const Voice bass{.wave = Wave::kTriangle, .gain = 0.8, .envelope = brass};
  AddNotes(mix, tune, bass, {{43, 0, 0.85}, {42, 1, 0.85}, {41, 2, 0.85}, {40, 3, 2.9}});
  return Finish(std::move(mix), tune);
}

bool Write(const std::string& folder, const char* name, uint32_t rate_hz, const std::vector<uint8_t>& samples) {
  const std::string path = folder + "/" + name;
  if (WriteWav(path, rate_hz, hexavarion::tools::MatchLoudness(samples))) return true;
  std::fprintf(stderr, "make_music: cannot write %s (%zu samples, at most %zu)\n", path.c_str(), samples.size(), kMaxSamples);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_music <output folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  const bool ok = Write(folder, "Zerlin.wav", 8000, TitleMusic()) && Write(folder, "youwin.wav", 11000, WinJingle()) &&
                  Write(folder, "youlose.wav", 8000, LoseJingle());
  return ok ? 0 : 1;
}
