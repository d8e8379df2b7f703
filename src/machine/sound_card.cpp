#include "machine/sound_card.h"

namespace hexavarion {

SoundCard::SoundCard(IoBus&, DmaController& dma, Host& host) : dma_(dma), host_(host) {}

void SoundCard::Advance(EmuTime) {}
uint8_t SoundCard::In(uint16_t) { return 0xFF; }
void SoundCard::Out(uint16_t, uint8_t) {}

}  // namespace hexavarion
