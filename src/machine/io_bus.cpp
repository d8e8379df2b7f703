#include "machine/io_bus.h"

namespace hexavarion {

void IoBus::Map(uint16_t first, uint16_t last, IoDevice& device) {
  for (uint32_t port = first; port <= last; ++port) devices_[port] = &device;
}

uint8_t IoBus::In(uint16_t port) {
  IoDevice* device = devices_[port];
  return device ? device->In(port) : 0xFF;
}

void IoBus::Out(uint16_t port, uint8_t value) {
  if (IoDevice* device = devices_[port]) device->Out(port, value);
}

}  // namespace hexavarion
