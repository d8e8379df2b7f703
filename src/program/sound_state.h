#pragma once
// The sound card settings, the DMA layer's memory of the channel programmed last, and what
// the layer has learnt about a card that does not answer or a transfer that does not end.
#include <cstdint>
#include <optional>

#include "machine/time.h"

namespace hexavarion {

// SoundBuffer: the one buffer every sound is played from, 32767 bytes at 2000h:0000h, that
// is physical 20000h to 27FFEh. The 8237's address wraps within its 64 KiB page, so the
// buffer starts at a page boundary and ends well inside the page; nothing else of the game
// lives in that page (the screen is at A0000h).
inline constexpr int32_t kSoundBufferSegment = 0x2000;
inline constexpr int32_t kSoundBufferOffset = 0x0000;
inline constexpr int32_t kSoundBufferBytes = 32767;

struct SoundState {
  int16_t SbBase = 0;  // the card's base I/O port, from BLASTER
  int16_t SbIrq = 0;   // its interrupt line; only checked at start-up
  int16_t SbDma = 0;   // its 8-bit DMA channel
  int16_t DmaCountPort = 0;  // count register port of the channel programmed last

  // A DSP wait gave up: no card answers at SbBase, so later DSP calls return at once.
  bool card_silent = false;
  // When the transfer started last must have ended, by its length and rate, if one was
  // started; DmaDone reports the end from then on even if the count never moves.
  std::optional<EmuTime> transfer_deadline;
  // Each sound problem is told to the user once a run.
  bool card_reported = false;
  bool transfer_reported = false;
  bool file_reported = false;
};

}  // namespace hexavarion
