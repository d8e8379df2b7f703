// A frame as a PNG file, 8-bit RGB.
#include <fstream>

#include "host/png_bytes.h"
#include "host/script_host.h"

namespace hexavarion {
namespace {

uint8_t Widen(uint8_t six_bits) { return static_cast<uint8_t>((six_bits << 2) | (six_bits >> 4)); }

}  // namespace

bool WriteFramePng(const RecordedFrame& frame, const std::filesystem::path& path) {
  constexpr uint32_t kWidth = 320;
  constexpr uint32_t kHeight = 200;
  std::vector<uint8_t> rgb;
  rgb.reserve(kHeight * kWidth * 3);
  for (size_t index = 0; index < kWidth * kHeight; ++index) {
    const Rgb6 colour = index < frame.pixels.size() ? frame.palette[frame.pixels[index]] : Rgb6{};
    rgb.insert(rgb.end(), {Widen(colour.red), Widen(colour.green), Widen(colour.blue)});
  }
  const std::vector<uint8_t> png = PngBytes(kWidth, kHeight, PngColours::Rgb, rgb);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}

}  // namespace hexavarion
