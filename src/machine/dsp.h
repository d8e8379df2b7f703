#pragma once
// The sound card's digital sound processor: its command protocol.
//
// The DSP reports version 3.02, that of the stereo cards of the game's day: the high-speed
// commands (48h, 91h, 99h) exist from version 3 on, so a program that asks for them finds
// them. The DSP here answers at once: its write buffer is always ready and a reset's AAh is
// waiting as soon as the reset ends. It hands the transfers it is told to run to the card,
// which moves their bytes through the DMA controller as the emulated clock advances.
#include <array>
#include <cstdint>
#include <deque>

#include "machine/time.h"

namespace hexavarion {

enum class TransferDirection : uint8_t { Output, Input };

// What a byte written to the DSP made it do, beyond its own bookkeeping.
struct DspEvent {
  enum class Kind : uint8_t { None, Reset, StartTransfer };
  Kind kind = Kind::None;
  TransferDirection direction = TransferDirection::Output;
  uint32_t length_bytes = 0;
  EmuTime period{0};  // one sample every period
};

class Dsp {
 public:
  static constexpr uint8_t kMajorVersion = 3;
  static constexpr uint8_t kMinorVersion = 2;
  static constexpr uint8_t kResetAnswer = 0xAA;
  static constexpr uint8_t kSilence = 0x80;  // the middle of the unsigned 8-bit range

  // The reset port: 1 then 0 resets the DSP.
  DspEvent WriteReset(uint8_t value);
  // A command or data byte at the write port.
  DspEvent Write(uint8_t value);
  // The read port: the next byte the DSP sends; the last one again when none is waiting.
  uint8_t Read();
  bool DataWaiting() const { return !to_send_.empty(); }

  bool SpeakerOn() const { return speaker_on_; }
  bool Halted() const { return halted_; }
  // The level of the last direct output (command 10h). Direct samples are paced by the
  // program itself, one port write each, so they have no rate to go to the host with.
  uint8_t DirectLevel() const { return direct_level_; }

 private:
  DspEvent Execute();
  DspEvent Start(TransferDirection direction, uint32_t length_bytes);
  uint16_t Argument16() const { return static_cast<uint16_t>(arguments_[0] | (arguments_[1] << 8)); }

  std::deque<uint8_t> to_send_;
  uint8_t last_sent_ = 0;
  bool reset_high_ = false;
  uint8_t command_ = 0;
  bool in_command_ = false;
  int arguments_wanted_ = 0;
  int arguments_taken_ = 0;
  std::array<uint8_t, 2> arguments_{};
  uint8_t time_constant_ = 0;
  uint32_t block_bytes_ = 0x800;  // the high-speed block size before any 48h
  bool speaker_on_ = false;       // the speaker is off after power-on and after a reset
  bool halted_ = false;
  uint8_t direct_level_ = kSilence;
};

}  // namespace hexavarion
