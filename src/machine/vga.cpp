#include "machine/vga.h"

#include <algorithm>

namespace hexavarion {
namespace {

constexpr std::array<Rgb6, 16> kStandardColours = {{
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},    // black, blue, green, cyan
    {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},   // red, magenta, brown, light grey
    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},   // the bright versions
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
}};

constexpr std::array<uint8_t, 16> kGreys = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

// One ring of 24 hues running blue, magenta, red, yellow, green, cyan and back, each
// component stepping through the five levels of the ring (lowest to highest).
void AddHueRing(Palette& palette, size_t first, const std::array<uint8_t, 5>& levels) {
  // The position of each component along the ring: its level rises over 4 steps, stays
  // high for 8, falls over 4 and stays low for 8.
  auto level_at = [&](int step) -> uint8_t {
    step = ((step % 24) + 24) % 24;
    if (step < 4) return levels[step];
    if (step < 12) return levels[4];
    if (step < 16) return levels[16 - step];
    return levels[0];
  };
  for (int hue = 0; hue < 24; ++hue) {
    palette[first + hue] = Rgb6{level_at(hue), level_at(hue - 8), level_at(hue + 8)};
  }
}

}  // namespace

Palette DefaultPalette() {
  Palette palette{};
  std::copy(kStandardColours.begin(), kStandardColours.end(), palette.begin());
  for (size_t i = 0; i < kGreys.size(); ++i) palette[16 + i] = Rgb6{kGreys[i], kGreys[i], kGreys[i]};
  // Three intensities (full, medium, dim), each in three saturations.
  constexpr std::array<std::array<uint8_t, 5>, 9> kRings = {{
      {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
      {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
      {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
  }};
  for (size_t ring = 0; ring < kRings.size(); ++ring) AddHueRing(palette, 32 + 24 * ring, kRings[ring]);
  return palette;  // 248..255 stay black
}

Vga::Vga(IoBus& bus, Memory& memory) : memory_(memory) {
  bus.Map(kDacReadIndex, kDacData, *this);
  ClearTextPage();
}

void Vga::SetMode(DisplayMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  if (mode == DisplayMode::Graphics320x200) {
    std::ranges::fill(memory_.Graphics(), uint8_t{0});
    dac_ = DefaultPalette();
    return;
  }
  ClearTextPage();
}

int Vga::TextColumns() const {
  return mode_ == DisplayMode::Text40x25 || mode_ == DisplayMode::Graphics320x200 ? 40 : 80;
}

void Vga::ClearTextPage() {
  for (uint32_t cell = 0; cell < 80 * kTextRows; ++cell) {
    memory_.Write(kTextMemory + 2 * cell, ' ');
    memory_.Write(kTextMemory + 2 * cell + 1, 0x07);  // light grey on black
  }
}

uint8_t Vga::In(uint16_t port) {
  if (port != kDacData) return 0xFF;
  const Rgb6& entry = dac_[read_index_];
  const uint8_t value = read_component_ == 0 ? entry.red : read_component_ == 1 ? entry.green : entry.blue;
  if (++read_component_ == 3) {
    read_component_ = 0;
    ++read_index_;
  }
  return value;
}

void Vga::Out(uint16_t port, uint8_t value) {
  switch (port) {
    case kDacReadIndex:
      read_index_ = value;
      read_component_ = 0;
      break;
    case kDacWriteIndex:
      write_index_ = value;
      write_component_ = 0;
      break;
    case kDacData: {
      // The DAC keeps the low six bits of each component; after blue the index moves on.
      Rgb6& entry = dac_[write_index_];
      const uint8_t component = value & 0x3F;
      if (write_component_ == 0) entry.red = component;
      if (write_component_ == 1) entry.green = component;
      if (write_component_ == 2) entry.blue = component;
      if (++write_component_ == 3) {
        write_component_ = 0;
        ++write_index_;
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace hexavarion
