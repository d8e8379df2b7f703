#include "host/sdl_audio.h"

#include <algorithm>

namespace hexavarion {

namespace {

// 256 frames at 48 kHz: the device asks every 5.3 ms.
constexpr uint16_t kDeviceFrames = 256;
// The most the queue holds: a second. More means the program ran far ahead of the device.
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
  // No changes allowed: SDL converts to whatever the device really takes.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    error = SDL_GetError();
    return nullptr;
  }
  audio->device_ = device;
  audio->device_rate_hz_ = have.freq;
  audio->report_.device_open = true;
  audio->report_.device_buffer_ms = have.samples * 1000 / have.freq;
  SDL_PauseAudioDevice(device, 0);
  return audio;
}

SdlAudio::SdlAudio(SDL_AudioDeviceID device, int device_rate_hz)
    : device_(device), device_rate_hz_(device_rate_hz), ring_(kRingFrames) {}

SdlAudio::~SdlAudio() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (stream_) SDL_FreeAudioStream(stream_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Callback(void* self, uint8_t* out, int length_bytes) {
  static_cast<SdlAudio*>(self)->Fill(reinterpret_cast<int16_t*>(out),
                                     static_cast<size_t>(length_bytes) / sizeof(int16_t));
}

// On the device's thread, with the device locked by SDL.
void SdlAudio::Fill(int16_t* out, size_t count) {
  const size_t taken = std::min(count, ring_count_);
  for (size_t i = 0; i < taken; ++i) out[i] = ring_[(ring_read_ + i) % ring_.size()];
  ring_read_ = (ring_read_ + taken) % ring_.size();
  ring_count_ -= taken;
  // When nothing plays, the device plays silence.
  std::fill(out + taken, out + count, int16_t{0});
  if (taken < count) ran_dry_ = true;
}

void SdlAudio::Play(const AudioChunk& chunk) {
  chunk_since_service_point_ = true;
  service_points_without_samples_ = 0;
  if (chunk.samples.empty()) return;
  if (chunk.transfer != current_transfer_ || chunk.rate_hz != stream_rate_hz_) {
    // A new sound may replace a running one at once: what the old one still holds is heard
    // first, then the new one at its own rate.
    if (chunk.rate_hz != stream_rate_hz_) Flush();
    current_transfer_ = chunk.transfer;
    transfer_heard_ = false;
  }
  if (!stream_) {
    stream_ = SDL_NewAudioStream(AUDIO_U8, 1, static_cast<int>(chunk.rate_hz), AUDIO_S16SYS, 1, device_rate_hz_);
    if (!stream_) return;
    stream_rate_hz_ = chunk.rate_hz;
  }
  SDL_AudioStreamPut(stream_, chunk.samples.data(), static_cast<int>(chunk.samples.size()));
  Drain();
}

void SdlAudio::ServicePointPassed() {
  if (chunk_since_service_point_) {
    chunk_since_service_point_ = false;
    return;
  }
  if (!stream_ || ++service_points_without_samples_ < kServicePointsToEnd) return;
  Flush();
}

void SdlAudio::Flush() {
  if (!stream_) return;
  SDL_AudioStreamFlush(stream_);
  Drain();
  SDL_FreeAudioStream(stream_);
  stream_ = nullptr;
  stream_rate_hz_ = 0;
  sound_running_ = false;
}

void SdlAudio::Drain() {
  const int available_bytes = SDL_AudioStreamAvailable(stream_);
  if (available_bytes <= 0) return;
  converted_.resize(static_cast<size_t>(available_bytes) / sizeof(int16_t));
  const int got = SDL_AudioStreamGet(stream_, converted_.data(), available_bytes);
  if (got <= 0) return;
  Queue(converted_.data(), static_cast<size_t>(got) / sizeof(int16_t));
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
    const size_t lead = static_cast<size_t>(device_rate_hz_) * kLeadIn.count() / 1000;
    ring_count_ = std::min(lead, ring_.size());
    for (size_t i = 0; i < ring_count_; ++i) ring_[(ring_read_ + i) % ring_.size()] = 0;
  }
  if (first_of_transfer) report_.lead_at_last_transfer_ms = static_cast<int>(ring_count_ * 1000 / device_rate_hz_);
  ran_dry_ = false;
  sound_running_ = true;
  const size_t room = ring_.size() - ring_count_;
  const size_t kept = std::min(count, room);
  for (size_t i = 0; i < kept; ++i) ring_[(ring_read_ + ring_count_ + i) % ring_.size()] = samples[i];
  ring_count_ += kept;
  SDL_UnlockAudioDevice(device_);
}

AudioReport SdlAudio::Report() const { return report_; }

}  // namespace hexavarion
