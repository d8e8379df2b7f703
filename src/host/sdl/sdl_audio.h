#pragma once
// The loudspeaker: the card's unsigned 8-bit samples, at the rate each transfer plays,
// resampled to the device's rate and kept a small fixed latency ahead of the device. Without
// a device the samples are dropped; the game cannot tell.
//
// An open device wakes its thread every few milliseconds even to play silence, so after a
// while with no sound it is closed, and opened again by the next sound. A thread of our own
// does the opening and closing (either may take a while), so the program never waits for
// them; the first samples wait in the queue meanwhile, as the lead of the sound.
#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/sdl/resampler.h"
#include "machine/host.h"

namespace hexavarion {

// What a benchmark or a curious user can read of the sound path.
struct AudioReport {
  bool device_open = false;
  uint64_t device_closes = 0;    // times the device was closed after a while without sound
  std::chrono::steady_clock::time_point device_opened_at{};  // the latest opening
  std::chrono::steady_clock::duration slowest_close{};       // the longest a closing took
  uint64_t transfers_heard = 0;  // transfers whose first samples reached the device's queue
  uint64_t underruns = 0;        // times the device ran dry in the middle of a sound
  uint64_t trims = 0;            // times the queue was cut back (a slow device)
  uint64_t frames_dropped = 0;   // by those cuts, or with the queue full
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
  // the oldest samples are dropped down to kQueuedAfterCut. Not those of a sound that had to
  // wait for the device to open: it plays whole, and the queue is cut only once it is short
  // again.
  static constexpr std::chrono::milliseconds kMostQueued{80};
  static constexpr std::chrono::milliseconds kQueuedAfterCut{40};
  // Real time without a sample before the device is closed.
  static constexpr std::chrono::seconds kCloseAfter{2};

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

  // The program has ended: what still plays is cut, and the destructor stops the device
  // rather than closing it, leaving it to the process's end (closing it right after a sound
  // takes some drivers a tenth of a second or far more). Only for the process's last moments.
  void LeaveAtProgramEnd();
  bool LeftOpen() const { return leave_open_; }

 private:
  SdlAudio();
  // Opens the device and starts it; false (and the reason in `error`) when there is none.
  // Called without the lock held: SDL waits for the device's thread, which takes it.
  bool OpenDevice(std::string& error);
  void CloseDevice();
  // The thread that opens and closes the device as wanted.
  void KeepDeviceAsWanted();
  void WantDevice(bool open);
  static void Callback(void* self, uint8_t* out, int length_bytes);
  void Fill(int16_t* out, size_t frames);
  void Queue(const int16_t* samples, size_t count);
  void PadToLead();
  size_t FramesOf(std::chrono::milliseconds duration) const;

  // The program's side (the thread that runs the machine).
  Resampler resampler_;
  OutputFilter output_filter_;
  bool output_filter_on_ = true;
  uint64_t current_transfer_ = 0;
  bool transfer_heard_ = false;
  int service_points_without_samples_ = 0;
  bool chunk_since_service_point_ = false;
  bool sound_running_ = false;  // samples keep coming, with no pause long enough to end it
  std::chrono::steady_clock::time_point last_samples_at_{};
  bool asked_open_ = true;  // what this side last asked of the opening thread
  bool stays_open_ = false;  // never closed for a pause
  bool resting_ = false;     // one that stays open rests for a pause (audio_rest.h)
  std::vector<int16_t> converted_;

  // Shared by the program, the device's thread and the opening thread, under mutex_.
  mutable std::mutex mutex_;
  std::condition_variable wanted_changed_;
  bool want_open_ = true;
  bool reopen_failed_ = false;
  bool stopping_ = false;
  bool leave_open_ = false;
  SDL_AudioDeviceID device_ = 0;  // 0 while closed
  // The device's rate and channels as first opened; the same are asked for each time.
  int device_rate_hz_ = kDeviceRateHz;
  int channels_ = 1;
  std::vector<int16_t> ring_;
  size_t ring_read_ = 0;
  size_t ring_count_ = 0;
  bool ran_dry_ = false;
  // Samples were queued while the device was closed, and it has not caught up with them.
  bool waited_for_device_ = false;
  AudioReport report_;

  std::thread opener_;
  bool opened_before_ = false;  // by OpenDevice only
};

}  // namespace hexavarion
