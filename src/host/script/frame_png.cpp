// A frame as 8-bit RGB, and as a PNG file.
#include <fstream>

#include "png/png_bytes.h"
#include "host/script/script_host.h"

namespace hexavarion {
namespace {

constexpr uint32_t kWidth = 320;
constexpr uint32_t kHeight = 200;

}  // namespace

std::vector<uint8_t> FrameRgb(const RecordedFrame& frame) {
  std::vector<uint8_t> rgb;
  rgb.reserve(kHeight * kWidth * 3);
  for (size_t index = 0; index < kWidth * kHeight; ++index) {
    const Rgb6 colour = index < frame.pixels.size() ? frame.palette[frame.pixels[index]] : Rgb6{};
    rgb.insert(rgb.end(), {Widen6To8(colour.red), Widen6To8(colour.green), Widen6To8(colour.blue)});
  }
  return rgb;
}

bool WriteFramePng(const RecordedFrame& frame, const std::filesystem::path& path) {
  const std::vector<uint8_t> png = PngBytes(kWidth, kHeight, PngColours::Rgb, FrameRgb(frame));
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}

}  // namespace hexavarion
