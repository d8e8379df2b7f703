#pragma once
// The loudspeaker: the card's unsigned 8-bit samples, at the rate each transfer plays,
// resampled to the device's rate and kept a small fixed latency ahead of the device. Without a device the samples are dropped; the game cannot tell.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/resampler.h"
#include "machine/host.h"

namespace hexavarion {

// What a benchmark or a curious user can read of the sound path.
struct AudioReport {
  bool device_open = false;
  uint64_t transfers_heard = 0;  // transfers whose first samples reached the device's queue
  uint64_t underruns = 0;        // times the device ran dry in the middle of a sound
  uint64_t trims = 0;            // times the queue was cut back (a slow device)
  // When the samples of the latest transfer were first queued.
  std::chrono::steady_clock::time_point last_transfer_queued_at{};
  // How much was queued ahead of that transfer's first sample, and the device's own buffer.
  int lead_at_last_transfer_ms = 0;
  int device_buffer_ms = 0;
};

class SdlAudio {
 public:
  static constexpr int kDeviceRateHz = 48000;
  // Silence queued ahead of a sound that starts on an idle device: the margin that lets the
  // program run a few milliseconds late without the device running dry.
  static constexpr std::chrono::milliseconds kLeadIn{15};
  // The most the queue may hold: the lead, a retrace's run ahead of real time, the device's
  // own period and room for a device that takes its samples in bursts. A device that takes
  // them slower than real time would otherwise let the delay grow without end; past this
  // the oldest samples are dropped down to kQueuedAfterCut.
  static constexpr std::chrono::milliseconds kMostQueued{80};
  static constexpr std::chrono::milliseconds kQueuedAfterCut{40};

  // Opens the default device; nothing (and the reason in `error`) when there is none.
  static std::unique_ptr<SdlAudio> Open(std::string& error);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // The samples the card played at one service point.
  void Play(const AudioChunk& chunk);
  // Once a service point: a sound whose samples stopped coming has ended, and the device
  // running dry after it is no underrun.
  void ServicePointPassed();

  AudioReport Report() const;

 private:
  SdlAudio(SDL_AudioDeviceID device, int device_rate_hz);
  static void Callback(void* self, uint8_t* out, int length_bytes);
  void Fill(int16_t* out, size_t frames);
  void Queue(const int16_t* samples, size_t count);
  size_t FramesOf(std::chrono::milliseconds duration) const;

  SDL_AudioDeviceID device_ = 0;
  int device_rate_hz_ = kDeviceRateHz;
  int channels_ = 1;
  Resampler resampler_;
  uint64_t current_transfer_ = 0;
  bool transfer_heard_ = false;
  int service_points_without_samples_ = 0;
  bool chunk_since_service_point_ = false;
  bool sound_running_ = false;  // samples keep coming, with no pause long enough to end it
  std::vector<int16_t> converted_;

  // Shared with the device's thread, under SDL_LockAudioDevice.
  std::vector<int16_t> ring_;
  size_t ring_read_ = 0;
  size_t ring_count_ = 0;
  bool ran_dry_ = false;

  AudioReport report_;
};

}  // namespace hexavarion
