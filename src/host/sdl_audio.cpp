#include "host/sdl_audio.h"

#include <algorithm>

namespace hexavarion {

namespace {

// 256 frames at 48 kHz: the device asks every 5.3 ms.
constexpr uint16_t kDeviceFrames = 256;
// Room for the queue: 48000 frames, far more than it is let hold (kMostQueued) at any rate a
// device asks for.
constexpr size_t kRingFrames = SdlAudio::kDeviceRateHz;
// A sound has ended when no samples came for this many service points (milliseconds).
constexpr int kServicePointsToEnd = 5;

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  auto audio = std::unique_ptr<SdlAudio>(new SdlAudio(0, kDeviceRateHz));
  SDL_AudioSpec want{};
  want.freq = kDeviceRateHz;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kDeviceFrames;
  want.callback = &SdlAudio::Callback;
  want.userdata = audio.get();
  SDL_AudioSpec have{};
  // The device's own rate and channel count are taken as they are (the resampler makes the
  // rate, every channel gets the one voice), so SDL converts nothing and adds no delay.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
      nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device == 0) {
    error = SDL_GetError();
    return nullptr;
  }
  audio->device_ = device;
  audio->device_rate_hz_ = have.freq;
  audio->channels_ = std::max<int>(have.channels, 1);
  audio->report_.device_open = true;
  audio->report_.device_buffer_ms = have.samples * 1000 / have.freq;
  SDL_PauseAudioDevice(device, 0);
  return audio;
}

SdlAudio::SdlAudio(SDL_AudioDeviceID device, int device_rate_hz)
    : device_(device), device_rate_hz_(device_rate_hz), ring_(kRingFrames) {}

SdlAudio::~SdlAudio() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Callback(void* self, uint8_t* out, int length_bytes) {
  auto* audio = static_cast<SdlAudio*>(self);
  audio->Fill(reinterpret_cast<int16_t*>(out),
              static_cast<size_t>(length_bytes) / sizeof(int16_t) / static_cast<size_t>(audio->channels_));
}

// On the device's thread, with the device locked by SDL: `frames` frames of every channel.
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
}

void SdlAudio::Play(const AudioChunk& chunk) {
  chunk_since_service_point_ = true;
  service_points_without_samples_ = 0;
  if (chunk.samples.empty()) return;
  if (chunk.transfer != current_transfer_) {
    // A new sound may replace a running one at once; it carries on from where the old one
    // left the loudspeaker.
    current_transfer_ = chunk.transfer;
    transfer_heard_ = false;
  }
  converted_.clear();
  resampler_.Convert(chunk.rate_hz, static_cast<uint32_t>(device_rate_hz_), chunk.samples, converted_);
  if (!converted_.empty()) Queue(converted_.data(), converted_.size());
}

void SdlAudio::ServicePointPassed() {
  if (chunk_since_service_point_) {
    chunk_since_service_point_ = false;
    return;
  }
  if (++service_points_without_samples_ != kServicePointsToEnd) return;
  resampler_.Reset();
  sound_running_ = false;
}

void SdlAudio::Queue(const int16_t* samples, size_t count) {
  const bool first_of_transfer = !transfer_heard_;
  transfer_heard_ = true;
  if (first_of_transfer) {
    ++report_.transfers_heard;
    report_.last_transfer_queued_at = std::chrono::steady_clock::now();
  }
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  // Running dry (or about to) while the samples of a sound kept coming is an underrun.
  if (sound_running_ && (ran_dry_ || ring_count_ == 0)) ++report_.underruns;
  if (ring_count_ == 0) {
    // The device is idle or ran dry: start a fixed lead ahead of it.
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
  const size_t most = FramesOf(kMostQueued);
  if (ring_count_ > most) {
    const size_t dropped = ring_count_ - FramesOf(kQueuedAfterCut);
    ring_read_ = (ring_read_ + dropped) % ring_.size();
    ring_count_ -= dropped;
    ++report_.trims;
  }
  SDL_UnlockAudioDevice(device_);
}

size_t SdlAudio::FramesOf(std::chrono::milliseconds duration) const {
  return std::min(static_cast<size_t>(device_rate_hz_) * static_cast<size_t>(duration.count()) / 1000, ring_.size());
}

AudioReport SdlAudio::Report() const { return report_; }

}  // namespace hexavarion
