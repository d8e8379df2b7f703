#pragma once
// The sound card: its DSP and mixer at base 220h, IRQ 5, 8-bit DMA channel 1.
//
// Ports, from the base: +4 mixer index, +5 mixer data, +6 DSP reset, +0Ah DSP read data,
// +0Ch DSP write (reads: write-buffer status), +0Eh DSP read-buffer status. The interrupt
// line is never raised: the game polls the DMA count instead.
//
// A transfer the DSP is told to run begins at the first service point after the command and
// then asks the DMA controller for one byte each sample period of emulated time. Each byte
// is read from memory when it is due (within the service period), so a block overwritten
// while it plays sounds as it would on the real machine. The transfer ends after its length,
// or at once when the DMA controller has nothing to give (the channel masked, done or
// programmed the other way) or the channel was reprogrammed since the transfer began.
#include <cstdint>
#include <vector>

#include "machine/dma_controller.h"
#include "machine/dsp.h"
#include "machine/host.h"
#include "machine/io_bus.h"
#include "machine/mixer_chip.h"
#include "machine/time.h"

namespace hexavarion {

class SoundCard : public IoDevice {
 public:
  static constexpr uint16_t kBase = 0x220;
  static constexpr int kIrq = 5;
  static constexpr int kDmaChannel = 1;

  SoundCard(IoBus& bus, DmaController& dma, Host& host);

  // Called at every service point: moves the bytes of a running transfer that are due by
  // `now` and hands what the card played to the host.
  void Advance(EmuTime now);

  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;

  const MixerChip& Mixer() const { return mixer_; }
  const Dsp& Processor() const { return dsp_; }

 private:
  struct Transfer {
    bool running = false;
    bool begun = false;  // false until the first service point after the command
    TransferDirection direction = TransferDirection::Output;
    uint32_t remaining_bytes = 0;
    EmuTime period{0};
    EmuTime next_due{0};
    uint32_t rate_hz = 0;
    uint64_t number = 0;
    uint64_t programming = 0;  // the DMA channel's programming count at the command
  };

  void Handle(const DspEvent& event);
  void MoveOneByte();
  uint8_t Heard(uint8_t sample) const;

  DmaController& dma_;
  Host& host_;
  Dsp dsp_;
  MixerChip mixer_;
  Transfer transfer_;
  uint64_t transfers_started_ = 0;
  std::vector<uint8_t> played_;  // the samples of one service point
};

}  // namespace hexavarion
