#include "machine/dma_controller.h"

namespace hexavarion {

DmaController::DmaController(IoBus&, Memory& memory) : memory_(memory) {}

std::optional<uint8_t> DmaController::ReadForDevice(int) { return std::nullopt; }
uint8_t DmaController::In(uint16_t) { return 0xFF; }
void DmaController::Out(uint16_t, uint8_t) {}

}  // namespace hexavarion
