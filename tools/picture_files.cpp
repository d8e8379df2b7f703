#include "picture_files.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "png/png_bytes.h"

namespace hexavarion::tools {
namespace {

constexpr std::size_t kScreenBytes = kWidth * kHeight;
constexpr std::size_t kHeaderBytes = 7;

// A field of a palette record as the game reads it: blanks inside are ignored, digits are
// read up to the first other character, no digit gives 0.
int FieldValue(const std::string& record, std::size_t first, std::size_t length) {
  int value = 0;
  for (std::size_t i = first; i < first + length && i < record.size(); ++i) {
    const char c = record[i];
    if (c == ' ' || c == '\t') continue;
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return value;
}

uint8_t Dac8(int six_bit) { return static_cast<uint8_t>(((six_bit & 63) << 2) | ((six_bit & 63) >> 4)); }

}  // namespace

bool WritePalette(const std::string& path, const Palette& palette) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  // Zero-padded fields: the game drops the blanks that lead a record before it counts the
  // character positions, so a right-aligned red field below 100 would slide into green.
  for (const Rgb& entry : palette) std::fprintf(file, "%03d%03d %03d\r\n", entry.r, entry.g, entry.b);
  return std::fclose(file) == 0;
}

bool WriteImage(const std::string& path, const Canvas& screen) {
  std::vector<uint8_t> file{0xFD, 0x00, 0xA0, 0x00, 0x00, 0x00, 0xFA};  // marker, A000h, 0, 64000 (FA00h)
  const auto& bytes = screen.Bytes();
  // Stored one byte back, as the game loads data byte k onto screen byte k + 1; the last data
  // byte lands on screen byte 64000, which is not shown.
  file.insert(file.end(), bytes.begin() + 1, bytes.end());
  file.push_back(0);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out);
}

std::optional<Palette> ReadPalette(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Palette palette{};
  std::string record;
  for (Rgb& entry : palette) {
    if (!std::getline(in, record)) return std::nullopt;
    if (!record.empty() && record.back() == '\r') record.pop_back();
    record.erase(0, record.find_first_not_of(" \t"));
    entry = {FieldValue(record, 0, 3) & 63, FieldValue(record, 3, 3) & 63, FieldValue(record, 7, 3) & 63};
  }
  return palette;
}

std::optional<Canvas> ReadImage(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (file.size() != kHeaderBytes + kScreenBytes) return std::nullopt;
  Canvas screen;
  auto& bytes = screen.Bytes();
  std::copy(file.begin() + kHeaderBytes, file.end() - 1, bytes.begin() + 1);
  return screen;
}

bool WritePng(const std::string& path, const Canvas& screen, const Palette& palette) {
  constexpr int kOutWidth = kWidth * 3;
  constexpr int kOutHeight = 720;
  std::vector<uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(kOutHeight) * kOutWidth * 3);
  for (int oy = 0; oy < kOutHeight; ++oy) {
    const int y = oy * kHeight / kOutHeight;
    for (int ox = 0; ox < kOutWidth; ++ox) {
      const Rgb& colour = palette[screen.At(ox / 3, y)];
      rgb.insert(rgb.end(), {Dac8(colour.r), Dac8(colour.g), Dac8(colour.b)});
    }
  }
  const std::vector<uint8_t> png = PngBytes(kOutWidth, kOutHeight, PngColours::Rgb, rgb);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}

}  // namespace hexavarion::tools
