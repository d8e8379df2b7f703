// The mixer's registers: each operation selects its register at base + 4, then reads or
// writes base + 5.
#include "sound/mixer.h"

#include "sound/sb_ports.h"

namespace hexavarion {
namespace {

constexpr uint8_t kVoiceRegister = 0x04;
constexpr uint8_t kMicRegister = 0x0A;
constexpr uint8_t kInputRegister = 0x0C;
constexpr uint8_t kOutputRegister = 0x0E;
constexpr uint8_t kMasterRegister = 0x22;
constexpr uint8_t kFmRegister = 0x26;
constexpr uint8_t kCdRegister = 0x28;
constexpr uint8_t kLineRegister = 0x2E;
constexpr uint8_t kProbeRegister = 0xD8;

constexpr uint8_t kStereoBit = 0x02;

void Select(Program& p, uint8_t index) { p.machine.Out8(SbPort(p, kMixerIndexPort), index); }
uint8_t ReadData(Program& p) { return p.machine.In8(SbPort(p, kMixerDataPort)); }
void WriteData(Program& p, int value) { p.machine.Out8(SbPort(p, kMixerDataPort), static_cast<uint8_t>(value & 0xFF)); }

// Left in bits 7-4, right in bits 3-0.
// Quirk: neither half is limited before they are combined, so a right volume above 15
// carries into the left half, as the original's packing.
void VolumePair(Program& p, uint8_t index, int16_t& right, int16_t& left, int16_t read) {
  Select(p, index);
  if (read == 0) {
    WriteData(p, left * 16 + right);
    return;
  }
  left = static_cast<int16_t>(ReadData(p) / 16);
  right = static_cast<int16_t>(ReadData(p) & 0x0F);
}

}  // namespace

void VoiceVolume(Program& p, int16_t& right, int16_t& left, int16_t read) {
  VolumePair(p, kVoiceRegister, right, left, read);
}

void MasterVolume(Program& p, int16_t& right, int16_t& left, int16_t read) {
  VolumePair(p, kMasterRegister, right, left, read);
}

void FmVolume(Program& p, int16_t& right, int16_t& left, int16_t read) { VolumePair(p, kFmRegister, right, left, read); }

void CdVolume(Program& p, int16_t& right, int16_t& left, int16_t read) { VolumePair(p, kCdRegister, right, left, read); }

void LineVolume(Program& p, int16_t& right, int16_t& left, int16_t read) {
  VolumePair(p, kLineRegister, right, left, read);
}

void MicVolume(Program& p, int16_t& level, int16_t read) {
  Select(p, kMicRegister);
  if (read == 0) {
    WriteData(p, level & 0x0F);
    return;
  }
  level = static_cast<int16_t>(ReadData(p) & 0x0F);
}

void InputSource(Program& p, int16_t& source, int16_t read) {
  Select(p, kInputRegister);
  if (read == 0) {
    WriteData(p, source & 0x07);
    return;
  }
  source = static_cast<int16_t>(ReadData(p) & 0x06);  // bits 2-1 in place: 0, 2, 4 or 6
}

void SetStereo(Program& p, int16_t stereo) {
  Select(p, kOutputRegister);
  WriteData(p, stereo != 0 ? kStereoBit : 0x00);
}

int16_t MixerProbe(Program& p) {
  Select(p, kProbeRegister);
  return ReadData(p) == 0xFF ? int16_t{-1} : int16_t{0};
}

}  // namespace hexavarion
