#pragma once
// The sound card's mixer chip: a register index and a data port.
//
// The chip decodes eight registers. The five volume registers hold two 4-bit levels each
// (bits 7-4 left, 3-0 right); the microphone keeps a 4-bit level; the input register keeps
// the source selection (bits 2-1) and the input filter switches (bits 3 and 5); the output
// register keeps stereo (bit 1) and the output filter switch (bit 5). Bits a register does
// not keep read as 0. Every other index, D8h included, selects nothing: its reads float to
// FFh and its writes are lost.
#include <array>
#include <cstdint>

namespace hexavarion {

class MixerChip {
 public:
  static constexpr uint8_t kVoiceVolume = 0x04;
  static constexpr uint8_t kMicVolume = 0x0A;
  static constexpr uint8_t kInputSource = 0x0C;
  static constexpr uint8_t kOutput = 0x0E;
  static constexpr uint8_t kMasterVolume = 0x22;
  static constexpr uint8_t kFmVolume = 0x26;
  static constexpr uint8_t kCdVolume = 0x28;
  static constexpr uint8_t kLineVolume = 0x2E;

  MixerChip();

  void SelectRegister(uint8_t index) { index_ = index; }
  uint8_t ReadData() const;
  void WriteData(uint8_t value);

  // The master volume of the mono output: the mean of the left and right levels, 0 to 15.
  int MasterLevel() const;
  // The output's low-pass filter: on unless the output register's bit 5 switches it off.
  bool OutputFilter() const { return (registers_[kOutput] & 0x20) == 0; }

 private:
  std::array<uint8_t, 256> registers_{};
  uint8_t index_ = 0;
};

}  // namespace hexavarion
