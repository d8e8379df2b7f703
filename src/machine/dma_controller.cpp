#include "machine/dma_controller.h"

namespace hexavarion {
namespace {

// The controller's own ports.
constexpr uint16_t kLastChannelRegister = 0x07;  // 00h-07h: address and count of channels 0-3
constexpr uint16_t kSingleMask = 0x0A;           // bits 1-0 the channel, bit 2 set masks it
constexpr uint16_t kMode = 0x0B;                 // bits 1-0 the channel, bits 3-2 the direction
constexpr uint16_t kClearFlipFlop = 0x0C;
constexpr uint16_t kMasterClear = 0x0D;

// The page registers of channels 0 to 3 on the PC's page latch: not in channel order.
constexpr std::array<uint16_t, DmaController::kChannels> kPagePorts = {0x87, 0x83, 0x81, 0x82};

constexpr int kChannelBits = 0x03;
constexpr uint8_t kMaskBit = 0x04;
constexpr int kDirectionShift = 2;

}  // namespace

DmaController::DmaController(IoBus& bus, Memory& memory) : memory_(memory) {
  bus.Map(0x00, kLastChannelRegister, *this);
  bus.Map(kSingleMask, kMasterClear, *this);
  for (const uint16_t port : kPagePorts) bus.Map(port, port, *this);
}

DmaController::Channel* DmaController::Ready(int channel, Direction direction) {
  if (channel < 0 || channel >= kChannels) return nullptr;
  Channel& c = channels_[static_cast<size_t>(channel)];
  if (c.masked) return nullptr;
  if (static_cast<Direction>((c.mode >> kDirectionShift) & 0x03) != direction) return nullptr;
  return &c;
}

uint32_t DmaController::PhysicalAddress(const Channel& channel) {
  return (uint32_t{channel.page} << 16) | channel.address;
}

void DmaController::Step(Channel& channel) {
  // Auto-initialisation (mode bit 4) and address decrement (bit 5) are not modelled: the
  // game's transfers are single-cycle with the address counting up.
  ++channel.address;
  const bool last = channel.count == 0;
  --channel.count;  // 0 runs down to FFFFh, the terminal count
  if (last) channel.masked = true;
}

std::optional<uint8_t> DmaController::ReadForDevice(int channel) {
  Channel* c = Ready(channel, Direction::FromMemory);
  if (!c) return std::nullopt;
  const uint8_t value = memory_.Read(PhysicalAddress(*c));
  Step(*c);
  return value;
}

bool DmaController::WriteForDevice(int channel, uint8_t value) {
  Channel* c = Ready(channel, Direction::ToMemory);
  if (!c) return false;
  memory_.Write(PhysicalAddress(*c), value);
  Step(*c);
  return true;
}

uint64_t DmaController::Programming(int channel) const {
  if (channel < 0 || channel >= kChannels) return 0;
  return channels_[static_cast<size_t>(channel)].programming;
}

void DmaController::WriteRegister(uint16_t& base, uint16_t& current, uint8_t value) {
  // Programming a register sets both its base and its current value.
  const uint16_t written =
      high_byte_next_ ? static_cast<uint16_t>((base & 0x00FF) | (value << 8)) : static_cast<uint16_t>((base & 0xFF00) | value);
  base = written;
  current = written;
  high_byte_next_ = !high_byte_next_;
}

uint8_t DmaController::ReadRegister(uint16_t value) {
  const uint8_t byte = high_byte_next_ ? static_cast<uint8_t>(value >> 8) : static_cast<uint8_t>(value & 0xFF);
  high_byte_next_ = !high_byte_next_;
  return byte;
}

uint8_t DmaController::In(uint16_t port) {
  if (port <= kLastChannelRegister) {
    const Channel& c = channels_[port / 2];
    return ReadRegister((port & 1) ? c.count : c.address);
  }
  for (size_t channel = 0; channel < kPagePorts.size(); ++channel) {
    if (port == kPagePorts[channel]) return channels_[channel].page;
  }
  return 0xFF;  // the mask, mode and clear ports are write-only
}

void DmaController::Out(uint16_t port, uint8_t value) {
  if (port <= kLastChannelRegister) {
    Channel& c = channels_[port / 2];
    if (port & 1) {
      WriteRegister(c.base_count, c.count, value);
    } else {
      WriteRegister(c.base_address, c.address, value);
    }
    Reprogrammed(c);
    return;
  }
  switch (port) {
    case kSingleMask: {
      Channel& c = channels_[value & kChannelBits];
      c.masked = (value & kMaskBit) != 0;
      if (c.masked) Reprogrammed(c);
      return;
    }
    case kMode: {
      Channel& c = channels_[value & kChannelBits];
      c.mode = value;
      Reprogrammed(c);
      return;
    }
    case kClearFlipFlop:
      high_byte_next_ = false;
      return;
    case kMasterClear:
      // The controller's reset: flip-flop cleared and every channel masked.
      high_byte_next_ = false;
      for (Channel& c : channels_) {
        c.masked = true;
        Reprogrammed(c);
      }
      return;
    default:
      break;
  }
  for (size_t channel = 0; channel < kPagePorts.size(); ++channel) {
    if (port != kPagePorts[channel]) continue;
    channels_[channel].page = value;
    Reprogrammed(channels_[channel]);
  }
}

}  // namespace hexavarion
