/*
 * Models the mixer as a 256-byte array plus a table of the indices that exist. The constructor
 * loads the power-on values; after that SelectRegister must choose an index before data moves.
 * Reads and writes look that index up in the table first.
 */
#include "machine/mixer_chip.h"

namespace hexavarion {
namespace {

struct MixerRegister {
  uint8_t index;
  uint8_t kept_bits;
  uint8_t power_on;  // volumes start at level 9 of 15 on both sides, switches off
};

constexpr std::array kRegisters = {
    MixerRegister{MixerChip::kVoiceVolume, 0xFF, 0x99},
    MixerRegister{MixerChip::kMicVolume, 0x0F, 0x00},
    MixerRegister{MixerChip::kInputSource, 0x2E, 0x00},
    MixerRegister{MixerChip::kOutput, 0x22, 0x00},
    MixerRegister{MixerChip::kMasterVolume, 0xFF, 0x99},
    MixerRegister{MixerChip::kFmVolume, 0xFF, 0x99},
    MixerRegister{MixerChip::kCdVolume, 0xFF, 0x99},
    MixerRegister{MixerChip::kLineVolume, 0xFF, 0x99},
};

const MixerRegister* Find(uint8_t index) {
  for (const MixerRegister& entry : kRegisters) {
    if (entry.index == index) return &entry;
  }
  return nullptr;
}

}  // namespace

MixerChip::MixerChip() {
  for (const MixerRegister& entry : kRegisters) registers_[entry.index] = entry.power_on;
}

uint8_t MixerChip::ReadData() const {
  if (!Find(index_)) return 0xFF;
  return registers_[index_];
}

void MixerChip::WriteData(uint8_t value) {
  const MixerRegister* entry = Find(index_);
  if (!entry) return;
  // Masking on the way in lets ReadData return the byte as stored: FFh written to the microphone
  // register reads back as 0Fh.
  registers_[index_] = value & entry->kept_bits;
}

int MixerChip::MasterLevel() const {
  const uint8_t value = registers_[kMasterVolume];
  // Integer division drops a half: F8h gives (15 + 8) / 2 = 11.
  return ((value >> 4) + (value & 0x0F)) / 2;
}

}  // namespace hexavarion
