// WAV playback through the one sound buffer.
#include "sound/wav.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "runtime/error_report.h"
#include "sound/dma.h"

namespace hexavarion {
namespace {

constexpr uint32_t kHeaderBytes = 44;  // skipped unread: the caller gives the rate
constexpr uint32_t kChunkBytes = kSoundBufferBytes;

std::span<uint8_t> SoundBuffer(Program& p) {
  return p.machine.Ram().subspan(static_cast<size_t>(kSoundBufferSegment * 16 + kSoundBufferOffset), kChunkBytes);
}

void ReportUnplayable(Program& p, std::string_view name, std::string_view why) {
  if (p.sound.file_reported) return;
  p.sound.file_reported = true;
  p.machine.Diagnostic("Sound file " + std::string(name) + " " + std::string(why) + ": not played.");
}

// Reads the samples from `first` on into SoundBuffer, at most a buffer full, and fills the
// rest of it with 00h. Gives the number of samples read.
uint32_t LoadChunk(Program& p, const DosFile& file, uint32_t first) {
  const std::span<uint8_t> buffer = SoundBuffer(p);
  const size_t read = file.ReadAt(kHeaderBytes + first, buffer);
  p.machine.ChargeFileRead(read);
  std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(read), buffer.end(), uint8_t{0});
  return static_cast<uint32_t>(read);
}

void Play(Program& p, uint32_t samples, int32_t rate_hz) {
  DmaPlay(p, kSoundBufferSegment, kSoundBufferOffset, static_cast<int32_t>(samples), rate_hz);
}

}  // namespace

void PlayWav(Program& p, std::string_view name, int32_t rate_hz) {
  if (p.SoundFlag == "N") return;
  const OpenedFile opened = p.machine.OpenFile(name);
  // A file that is there but cannot be read is a failure of the file system, not a missing
  // sound.
  if (opened.unreadable) ReportError(p, RuntimeError::DeviceIoError);
  const std::optional<DosFile>& file = opened.file;
  if (!file) {
    ReportUnplayable(p, name, "is missing");
    return;
  }
  if (file->Size() <= kHeaderBytes) {
    ReportUnplayable(p, name, "holds no samples");
    return;
  }
  const uint32_t samples = file->Size() - kHeaderBytes;
  // A file that fits the buffer is one transfer, and the call returns while it plays.
  // Quirk: the buffer is loaded while the sound before may still be playing from it, so its
  // last moments play the new file's first samples.
  Play(p, LoadChunk(p, *file, 0), rate_hz);
  // A longer one plays chunk after chunk. The original loaded each chunk over the one still
  // playing and gave the last a full buffer's length, so most of it was cut and the end was
  // a click and silence; here each chunk waits for the one before to end (DmaDone is bounded
  // in time) and plays its true length, so every sample is heard in order and nothing else.
  for (uint32_t first = kChunkBytes; first < samples; first += kChunkBytes) {
    while (DmaDone(p) == 0) {
    }
    Play(p, LoadChunk(p, *file, first), rate_hz);
  }
}

}  // namespace hexavarion
