// The sound path in a real window: back-to-back DMA transfers from the sound buffer, as the
// spoken score plays its pieces, for a minute. Measures the time from the DSP's start command
// (the end of DmaPlay) to the transfer's first samples queued to the audio device, and counts
// the times the device ran dry in the middle of the sound. Then a few sounds each after a
// pause long enough for the device to be closed: the time from the start command until it is
// open again, and whether any of the sound was dropped meanwhile.
//   bench_audio [seconds, default 60]
// Or one sine sweep, from 100 Hz to 0.4 of the card's rate, played through the card as one
// transfer at that rate (with SDL's disk driver, what the loudspeaker gets lands in a file
// for sox to measure; see docs/performance.md):
//   bench_audio sweep RATE_HZ
// Or the same sweep through the emulated card, then through the host's resampler and the
// card's output filter exactly as the audio device would be handed them, into a raw file of
// signed 16-bit samples at 48000 Hz (no device, so no device's pace or gaps in it):
//   bench_audio sweep-file RATE_HZ FILE
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/sdl/resampler.h"
#include "host/script/script_host.h"
#include "machine/testing/machine_probe.h"
#include "host/sdl/sdl_host.h"
#include "process_usage.h"
#include "program/program.h"
#include "program/sound_state.h"
#include "runtime/screen.h"
#include "shell/device_checks.h"
#include "sound/dma.h"

namespace {

using namespace hexavarion;
using Clock = std::chrono::steady_clock;

constexpr int32_t kRateHz = 8000;
constexpr int32_t kLength = 8000;  // one second a transfer

// A 400 Hz square wave around the silence level 80h (20 samples a cycle at 8000 Hz).
void FillSoundBuffer(Machine& machine) {
  const uint32_t start = kSoundBufferSegment * 16 + kSoundBufferOffset;
  for (int32_t i = 0; i < kLength; ++i) machine.Ram()[start + i] = (i / 10) % 2 == 0 ? 0xA0 : 0x60;
}

// A sine sweep, 100 Hz up to 0.4 of `rate_hz`, 100 above and below silence; gives its length.
int32_t FillSweep(Machine& machine, int32_t rate_hz) {
  const int32_t length = std::min<int32_t>(32000, rate_hz * 29 / 10);
  const uint32_t start = kSoundBufferSegment * 16 + kSoundBufferOffset;
  const double seconds = static_cast<double>(length) / rate_hz;
  const double low = 100;
  const double high = 0.4 * rate_hz;
  for (int32_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / rate_hz;
    const double phase = 2 * std::numbers::pi * (low * t + (high - low) * t * t / (2 * seconds));
    machine.Ram()[start + i] = static_cast<uint8_t>(std::lround(128 + 100 * std::sin(phase)));
  }
  return length;
}

int PlaySweep(int32_t rate_hz) {
  std::string error;
  std::unique_ptr<SdlHost> host = SdlHost::Open(Options{}, WindowSettings{}, error);
  if (!host || !host->Audio().device_open) {
    std::fprintf(stderr, "bench_audio: %s\n", host ? "no audio device" : error.c_str());
    return 1;
  }
  Machine machine(*host, MachineOptions{});
  Program p(machine);
  SetScreenMode(p, 13);
  CheckDevices(p);
  const int32_t length = FillSweep(machine, rate_hz);
  DmaPlay(p, kSoundBufferSegment, kSoundBufferOffset, length, rate_hz);
  while (DmaDone(p) == 0) {
  }
  // The filter's tail and the queue's last samples reach the device.
  const Clock::time_point settle_until = Clock::now() + std::chrono::milliseconds(300);
  while (Clock::now() < settle_until) DmaDone(p);
  std::printf("a sweep of %d samples at %d Hz, 100 Hz to %d Hz; underruns: %llu\n", length, rate_hz,
              rate_hz * 4 / 10, static_cast<unsigned long long>(host->Audio().underruns));
  return 0;
}

int SweepToFile(int32_t rate_hz, const char* path) {
  ScriptHost::Options options;
  options.environment = {{"BLASTER", "A220 I5 D1"}};
  ScriptHost host(options);
  Machine machine(host, MachineOptions{});
  Program p(machine);
  SetScreenMode(p, 13);
  CheckDevices(p);
  const int32_t length = FillSweep(machine, rate_hz);
  DmaPlay(p, kSoundBufferSegment, kSoundBufferOffset, length, rate_hz);
  while (DmaDone(p) == 0) machine.Spin(1000);
  machine.Spin(10000);
  Resampler resampler;
  OutputFilter filter;
  std::vector<int16_t> out;
  const bool filter_on = MachineProbe(machine).Sound().Mixer().OutputFilter();
  for (const PlayedTransfer& t : host.Transfers()) resampler.Convert(t.rate_hz, 48000, t.samples, out);
  resampler.Finish(out);
  if (filter_on) filter.Apply(48000, out);
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return 1;
  std::fwrite(out.data(), sizeof(int16_t), out.size(), file);
  std::fclose(file);
  std::printf("a sweep of %d samples at %d Hz, 100 Hz to %d Hz, output filter %s: %zu samples at 48000 Hz in %s\n",
              length, rate_hz, rate_hz * 4 / 10, filter_on ? "on" : "off", out.size(), path);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("BLASTER", "A220 I5 D1", 0);
  if (argc > 2 && std::strcmp(argv[1], "sweep") == 0) return PlaySweep(std::atoi(argv[2]));
  if (argc > 3 && std::strcmp(argv[1], "sweep-file") == 0) return SweepToFile(std::atoi(argv[2]), argv[3]);
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  setenv("BLASTER", "A220 I5 D1", 0);
  std::string error;
  std::unique_ptr<SdlHost> host = SdlHost::Open(Options{}, WindowSettings{}, error);
  if (!host) {
    std::fprintf(stderr, "bench_audio: %s\n", error.c_str());
    return 1;
  }
  if (!host->Audio().device_open) {
    std::fprintf(stderr, "bench_audio: no audio device\n");
    return 1;
  }
  Machine machine(*host, MachineOptions{});
  Program p(machine);
  SetScreenMode(p, 13);
  CheckDevices(p);
  FillSoundBuffer(machine);

  const bench::CpuMeter meter;
  Clock::duration worst{0};
  Clock::duration total{0};
  int measured = 0;
  int lead_worst_ms = 0;
  const int transfers = std::max(1, seconds * kRateHz / kLength);
  for (int i = 0; i < transfers; ++i) {
    const uint64_t heard_before = host->Audio().transfers_heard;
    DmaPlay(p, kSoundBufferSegment, kSoundBufferOffset, kLength, kRateHz);
    const Clock::time_point started = Clock::now();
    bool heard = false;
    while (DmaDone(p) == 0) {
      if (!heard && host->Audio().transfers_heard > heard_before) {
        heard = true;
        const Clock::duration latency = host->Audio().last_transfer_queued_at - started;
        worst = std::max(worst, latency);
        total += latency;
        ++measured;
        lead_worst_ms = std::max(lead_worst_ms, host->Audio().lead_at_last_transfer_ms);
      }
    }
  }
  const AudioReport report = host->Audio();

  // A pause, polling as a menu does, until the device has been closed; then a short sound,
  // a second after the closing began, or at the moment it begins (the device is still
  // closing when the sound wants it).
  struct Reopening {
    Clock::duration worst{0};
    Clock::duration total{0};
    int count = 0;
    uint64_t frames_dropped = 0;
  };
  const auto pause_then_play = [&](Clock::duration after_close, Reopening& figures) {
    const uint64_t closes_before = host->Audio().device_closes;
    const Clock::time_point pause_until = Clock::now() + SdlAudio::kCloseAfter;
    // A device that stays open (SDL's disk driver) is given up on after a while.
    const Clock::time_point give_up = pause_until + std::chrono::seconds(2);
    while ((Clock::now() < pause_until || host->Audio().device_open) && Clock::now() < give_up) DmaDone(p);
    const Clock::time_point closing = Clock::now();
    while (Clock::now() < closing + after_close) DmaDone(p);
    if (host->Audio().device_closes == closes_before) return;
    const uint64_t dropped_before = host->Audio().frames_dropped;
    DmaPlay(p, kSoundBufferSegment, kSoundBufferOffset, kLength / 4, kRateHz);
    const Clock::time_point started = Clock::now();
    bool open = false;
    while (DmaDone(p) == 0) {
      if (!open && host->Audio().device_open) {
        open = true;
        const Clock::duration latency = host->Audio().device_opened_at - started;
        figures.worst = std::max(figures.worst, latency);
        figures.total += latency;
        ++figures.count;
      }
    }
    // The rest of the sound reaches the device after its DMA has ended when it waited long.
    const Clock::time_point settle_until = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < settle_until) DmaDone(p);
    figures.frames_dropped += host->Audio().frames_dropped - dropped_before;
  };
  constexpr int kPauses = 3;
  Reopening after_a_second;
  Reopening at_once;
  for (int i = 0; i < kPauses; ++i) pause_then_play(std::chrono::seconds(1), after_a_second);
  for (int i = 0; i < kPauses; ++i) pause_then_play(Clock::duration{0}, at_once);

  const auto us = [](Clock::duration d) {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(d).count());
  };
  std::printf("%d transfers of %d samples at %d Hz (%d s)\n", transfers, kLength, kRateHz, transfers * kLength / kRateHz);
  std::printf("start command to first samples queued: mean %.2f ms, worst %.2f ms (%d measured)\n",
              measured ? us(total) / measured / 1000.0 : 0.0, us(worst) / 1000.0, measured);
  std::printf("queued ahead of a transfer's first sample at most: %d ms, plus the device's buffer of %d ms\n",
              lead_worst_ms, report.device_buffer_ms);
  std::printf("underruns: %llu, queue cut back for a slow device: %llu times\n",
              static_cast<unsigned long long>(report.underruns), static_cast<unsigned long long>(report.trims));
  const auto report_reopening = [&us](const char* when, const Reopening& figures) {
    std::printf("a sound %s: the device open again %d of %d times, after mean %.2f ms, worst %.2f ms; "
                "%llu samples dropped\n",
                when, figures.count, kPauses, figures.count ? us(figures.total) / figures.count / 1000.0 : 0.0,
                us(figures.worst) / 1000.0, static_cast<unsigned long long>(figures.frames_dropped));
  };
  report_reopening("a second after the device closed", after_a_second);
  report_reopening("as the device begins to close", at_once);
  std::printf("the slowest closing of the device took %.2f ms\n", us(host->Audio().slowest_close) / 1000.0);
  std::printf("CPU %.2f %% of one core, peak resident %.1f MB\n", meter.PercentOfOneCore(),
              static_cast<double>(bench::PeakResidentKib()) / 1024.0);
  return 0;
}
