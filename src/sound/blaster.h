#pragma once
// The sound card's settings and the DSP's byte protocol.
#include <cstdint>

#include "program/program.h"

namespace hexavarion {

// The DSP routines talk to the card at SbBase. Each wait for the DSP (its write buffer free,
// a byte to read) polls the status port for at most 10 ms of emulated time; a DSP that has
// not answered by then is taken for absent: the call gives up, says so once on the host's
// diagnostic line, and from then on every DSP write and read returns at once (reads give 0).

// Reads BLASTER: A (hexadecimal base port), I (IRQ digit), D (DMA digit); a field that is
// missing leaves its argument as it was. Never waits; a missing or empty BLASTER changes
// nothing.
void ReadBlasterSettings(Program& p, int16_t& dma, int16_t& base, int16_t& irq);
// The reset handshake: -1 when the DSP answers AAh with its read status set, else 0. Waits
// only for its four reads of the reset port. Part of the game's sound library that the game
// itself never calls; only the tests do.
int16_t ResetDsp(Program& p);
// Sends a byte to the DSP once its write buffer is free (the wait above).
void WriteDsp(Program& p, int16_t value);
// The next byte the DSP offers, once it offers one (the wait above); 0 from an absent card.
int16_t ReadDsp(Program& p);
// The DSP's version (command E1h) as major.minor read as a decimal text; two DSP waits for
// the answer. The game calls it only before a high-speed transfer, which it never starts.
float DspVersion(Program& p);
// Speaker on (D1h) for any value but 0, off (D3h) for 0. One DSP write.
void SetSpeaker(Program& p, int16_t on);
// Continues (D4h) or pauses (D0h) the DMA transfer. One DSP write; only the tests call it.
void SetDmaRunning(Program& p, int16_t running);
// Plays one sample directly (10h). Two DSP writes; only the tests call it.
void PlayByte(Program& p, int16_t sample);
// Samples one byte directly (20h): one DSP write and one read. Only the tests call it.
int16_t RecordByte(Program& p);

}  // namespace hexavarion
