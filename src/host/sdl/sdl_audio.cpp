#include "host/sdl/sdl_audio.h"

#include <algorithm>
#include <string_view>

#include "host/sdl/audio_rest.h"

namespace hexavarion {

namespace {

// 240 frames at 48 kHz: the device asks every 5 ms. A whole number of milliseconds, as
// drivers that pace themselves by sleeping (SDL's disk driver) sleep whole milliseconds: at
// 256 frames that one slept 5 ms for 5.33 ms of sound, took samples 6 % faster than real
// time and ran dry about once a second.
constexpr uint16_t kDeviceFrames = 240;
// Room for the queue: four seconds at 48 kHz, far more than it is let hold (kMostQueued) at
// any rate a device asks for, and room for a sound that waits while a device is slow to
// close and open again.
constexpr size_t kRingFrames = 4 * SdlAudio::kDeviceRateHz;
// A sound has ended when no samples came for this many service points (milliseconds).
constexpr int kServicePointsToEnd = 5;
// While no sound plays, the clock is read this seldom to see whether the device may close.
constexpr int kServicePointsBetweenIdleChecks = 100;

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  auto audio = std::unique_ptr<SdlAudio>(new SdlAudio());
  if (!audio->OpenDevice(error)) return nullptr;
  // SDL's disk driver, which writes what would be heard to a file, starts the file afresh at
  // each opening: it stays open, so the file keeps all of a run. So does a page's audio
  // context (SDL's emscripten driver), which may only start in a click; a device that stays
  // open needs no thread to open and close it.
  const char* driver = SDL_GetCurrentAudioDriver();
  const std::string_view name = driver ? driver : "";
  audio->stays_open_ = name == "disk" || name == "emscripten";
  if (!audio->stays_open_) audio->opener_ = std::thread(&SdlAudio::KeepDeviceAsWanted, audio.get());
  return audio;
}

SdlAudio::SdlAudio() : last_samples_at_(std::chrono::steady_clock::now()), ring_(kRingFrames) {}

SdlAudio::~SdlAudio() {
  if (opener_.joinable()) {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wanted_changed_.notify_one();
    opener_.join();
  } else if (device_ != 0) {
    CloseDevice();
  }
  // Left open, the device is paused: SDL calls the callback no more once that returns.
  if (!leave_open_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::LeaveAtProgramEnd() {
  const std::lock_guard lock(mutex_);
  leave_open_ = true;
  ring_count_ = 0;
}

bool SdlAudio::OpenDevice(std::string& error) {
  // The first time the device's own rate and channel count are taken as they are (the
  // resampler makes the rate, every channel gets the one voice), so SDL converts nothing and
  // adds no delay; later the same are asked for again.
  const bool first = !opened_before_;
  opened_before_ = true;
  SDL_AudioSpec want{};
  want.freq = device_rate_hz_;
  want.format = AUDIO_S16SYS;
  want.channels = static_cast<uint8_t>(channels_);
  want.samples = kDeviceFrames;
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  const int changes = first ? SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE : 0;
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, changes);
  if (device == 0) {
    error = SDL_GetError();
    return false;
  }
  {
    const std::lock_guard lock(mutex_);
    if (first) {
      device_rate_hz_ = have.freq;
      channels_ = std::max<int>(have.channels, 1);
      report_.device_buffer_ms = have.samples * 1000 / have.freq;
    }
    device_ = device;
    report_.device_open = true;
    report_.device_opened_at = std::chrono::steady_clock::now();
    PadToLead();
  }
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void SdlAudio::CloseDevice() {
  SDL_AudioDeviceID device = 0;
  bool leave_open = false;
  {
    const std::lock_guard lock(mutex_);
    device = device_;
    device_ = 0;
    report_.device_open = false;
    ++report_.device_closes;
    leave_open = leave_open_;
  }
  if (device == 0) return;
  if (leave_open) {
    SDL_PauseAudioDevice(device, 1);
    return;
  }
  const auto started = std::chrono::steady_clock::now();
  SDL_CloseAudioDevice(device);
  const auto took = std::chrono::steady_clock::now() - started;
  const std::lock_guard lock(mutex_);
  report_.slowest_close = std::max(report_.slowest_close, took);
}

void SdlAudio::KeepDeviceAsWanted() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wanted_changed_.wait(lock, [this] { return stopping_ || want_open_ != (device_ != 0); });
    if (stopping_) break;
    const bool open = want_open_;
    lock.unlock();
    std::string error;
    if (!open) {
      CloseDevice();
    } else if (!OpenDevice(error)) {
      // The device went away: the sounds are dropped from now on, as with none at all.
      lock.lock();
      reopen_failed_ = true;
      want_open_ = false;
      continue;
    }
    lock.lock();
  }
  const bool open = device_ != 0;
  lock.unlock();
  if (open) CloseDevice();
}

void SdlAudio::WantDevice(bool open) {
  if (asked_open_ == open) return;
  asked_open_ = open;
  {
    const std::lock_guard lock(mutex_);
    if (open && reopen_failed_) return;
    want_open_ = open;
  }
  wanted_changed_.notify_one();
}

void SdlAudio::Callback(void* self, uint8_t* out, int length_bytes) {
  auto* audio = static_cast<SdlAudio*>(self);
  const std::lock_guard lock(audio->mutex_);
  audio->Fill(reinterpret_cast<int16_t*>(out),
              static_cast<size_t>(length_bytes) / sizeof(int16_t) / static_cast<size_t>(audio->channels_));
}

// On the device's thread, with mutex_ held: `frames` frames of every channel.
void SdlAudio::Fill(int16_t* out, size_t frames) {
  const size_t taken = std::min(frames, ring_count_);
  const auto channels = static_cast<size_t>(channels_);
  for (size_t i = 0; i < taken; ++i) {
    std::fill_n(out + i * channels, channels, ring_[(ring_read_ + i) % ring_.size()]);
  }
  ring_read_ = (ring_read_ + taken) % ring_.size();
  ring_count_ -= taken;
  // When nothing plays, the device plays silence.
  std::fill(out + taken * channels, out + frames * channels, int16_t{0});
  if (taken < frames) ran_dry_ = true;
  if (waited_for_device_ && ring_count_ <= FramesOf(kMostQueued)) waited_for_device_ = false;
}

void SdlAudio::Play(const AudioChunk& chunk) {
  chunk_since_service_point_ = true;
  service_points_without_samples_ = 0;
  if (chunk.samples.empty()) return;
  last_samples_at_ = std::chrono::steady_clock::now();
  if (resting_) {
    resting_ = false;
    RestAudioOutput(false);
  }
  WantDevice(true);
  if (chunk.transfer != current_transfer_) {
    // A new sound may replace a running one at once; it carries on from where the old one
    // left the loudspeaker.
    current_transfer_ = chunk.transfer;
    transfer_heard_ = false;
  }
  converted_.clear();
  resampler_.Convert(chunk.rate_hz, static_cast<uint32_t>(device_rate_hz_), chunk.samples, converted_);
  output_filter_on_ = chunk.output_filter;
  if (output_filter_on_) output_filter_.Apply(static_cast<uint32_t>(device_rate_hz_), converted_);
  if (!converted_.empty()) Queue(converted_.data(), converted_.size());
}

void SdlAudio::ServicePointPassed() {
  if (chunk_since_service_point_) {
    chunk_since_service_point_ = false;
    return;
  }
  ++service_points_without_samples_;
  if (service_points_without_samples_ == kServicePointsToEnd) {
    // The filter's last few milliseconds, then silence.
    converted_.clear();
    resampler_.Finish(converted_);
    if (output_filter_on_) output_filter_.Apply(static_cast<uint32_t>(device_rate_hz_), converted_);
    output_filter_.Reset();
    if (!converted_.empty()) Queue(converted_.data(), converted_.size());
    sound_running_ = false;
  }
  // Now and then, while no sound plays: has the device been idle long enough to close (or,
  // one that stays open, to rest)? Resting is asked again at each look, as something else
  // may wake the output (a page resumes its audio context at a click).
  if (asked_open_ && service_points_without_samples_ % kServicePointsBetweenIdleChecks == 0 &&
      std::chrono::steady_clock::now() - last_samples_at_ >= kCloseAfter) {
    if (stays_open_) {
      resting_ = true;
      RestAudioOutput(true);
    } else {
      WantDevice(false);
    }
  }
}

void SdlAudio::Queue(const int16_t* samples, size_t count) {
  const bool first_of_transfer = !transfer_heard_;
  transfer_heard_ = true;
  const std::lock_guard lock(mutex_);
  if (first_of_transfer) {
    ++report_.transfers_heard;
    report_.last_transfer_queued_at = std::chrono::steady_clock::now();
  }
  // Running dry (or about to) while the samples of a sound kept coming is an underrun.
  if (sound_running_ && (ran_dry_ || ring_count_ == 0)) ++report_.underruns;
  if (ring_count_ == 0 && device_ != 0) {
    // The device is idle or ran dry: start a fixed lead ahead of it. (A device still to be
    // opened gets its lead when it opens: the time it takes to open is lead enough.)
    ring_count_ = FramesOf(kLeadIn);
    for (size_t i = 0; i < ring_count_; ++i) ring_[(ring_read_ + i) % ring_.size()] = 0;
  }
  if (first_of_transfer) report_.lead_at_last_transfer_ms = static_cast<int>(ring_count_ * 1000 / device_rate_hz_);
  ran_dry_ = false;
  sound_running_ = true;
  const size_t room = ring_.size() - ring_count_;
  const size_t kept = std::min(count, room);
  for (size_t i = 0; i < kept; ++i) ring_[(ring_read_ + ring_count_ + i) % ring_.size()] = samples[i];
  ring_count_ += kept;
  report_.frames_dropped += count - kept;
  const size_t most = FramesOf(kMostQueued);
  // A sound that had to wait for the device is played whole, late: the queue is cut back
  // only once the device has caught up with it.
  if (device_ == 0) waited_for_device_ = true;
  if (waited_for_device_ && ring_count_ <= most) waited_for_device_ = false;
  if (ring_count_ > most && !waited_for_device_) {
    const size_t dropped = ring_count_ - FramesOf(kQueuedAfterCut);
    ring_read_ = (ring_read_ + dropped) % ring_.size();
    ring_count_ -= dropped;
    report_.frames_dropped += dropped;
    ++report_.trims;
  }
}

// With mutex_ held: samples queued while the device was closed get silence ahead of them up
// to the usual lead, so a device that opened at once does not run dry in their first moments.
void SdlAudio::PadToLead() {
  const size_t lead = FramesOf(kLeadIn);
  if (ring_count_ == 0 || ring_count_ >= lead) return;
  const size_t missing = lead - ring_count_;
  ring_read_ = (ring_read_ + ring_.size() - missing) % ring_.size();
  for (size_t i = 0; i < missing; ++i) ring_[(ring_read_ + i) % ring_.size()] = 0;
  ring_count_ = lead;
}

size_t SdlAudio::FramesOf(std::chrono::milliseconds duration) const {
  return std::min(static_cast<size_t>(device_rate_hz_) * static_cast<size_t>(duration.count()) / 1000, ring_.size());
}

AudioReport SdlAudio::Report() const {
  const std::lock_guard lock(mutex_);
  return report_;
}

}  // namespace hexavarion
