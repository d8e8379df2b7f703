#pragma once
// The PC's real-mode memory: one megabyte of bytes, addressed physically.
#include <array>
#include <cstdint>
#include <span>

namespace hexavarion {

inline constexpr uint32_t kMemoryBytes = 1u << 20;
inline constexpr uint32_t kGraphicsMemory = 0xA0000;   // segment A000h: mode 13h pixels
inline constexpr uint32_t kGraphicsBytes = 65536;      // the first 64000 are shown
inline constexpr int kScreenColumns = 320;             // mode 13h: 320 x 200, a byte a pixel
inline constexpr int kScreenRows = 200;
inline constexpr uint32_t kScreenPixels = kScreenColumns * kScreenRows;
inline constexpr uint32_t kTextMemory = 0xB8000;       // segment B800h: character and attribute pairs

constexpr uint32_t Linear(uint16_t segment, uint16_t offset) {
  return (uint32_t{segment} << 4) + offset;
}

class Memory {
 public:
  std::span<uint8_t> Bytes() { return bytes_; }
  std::span<const uint8_t> Bytes() const { return bytes_; }
  // Reads and writes by physical address; the address wraps at one megabyte as on an 8086.
  uint8_t Read(uint32_t address) const { return bytes_[address & (kMemoryBytes - 1)]; }
  void Write(uint32_t address, uint8_t value) { bytes_[address & (kMemoryBytes - 1)] = value; }
  std::span<uint8_t> Graphics() { return std::span(bytes_).subspan(kGraphicsMemory, kGraphicsBytes); }
  std::span<const uint8_t> Graphics() const {
    return std::span(bytes_).subspan(kGraphicsMemory, kGraphicsBytes);
  }

 private:
  std::array<uint8_t, kMemoryBytes> bytes_{};
};

}  // namespace hexavarion
