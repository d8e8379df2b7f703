#pragma once
// The sound card: its DSP and mixer at base 220h, IRQ 5, 8-bit DMA channel 1.
#include <cstdint>

#include "machine/dma_controller.h"
#include "machine/host.h"
#include "machine/io_bus.h"
#include "machine/time.h"

namespace hexavarion {

class SoundCard : public IoDevice {
 public:
  static constexpr uint16_t kBase = 0x220;
  static constexpr int kDmaChannel = 1;

  SoundCard(IoBus& bus, DmaController& dma, Host& host);

  // Called at every service point: moves the bytes of a running transfer that are due by
  // `now` and hands what the card played to the host.
  void Advance(EmuTime now);

  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;

 private:
  DmaController& dma_;
  Host& host_;
};

}  // namespace hexavarion
