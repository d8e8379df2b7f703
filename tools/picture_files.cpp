#include "picture_files.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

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

uint32_t Crc32(const std::vector<uint8_t>& bytes, std::size_t first) {
  uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = first; i < bytes.size(); ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

void PutU32Be(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t>& png, const char (&type)[5], const std::vector<uint8_t>& data) {
  PutU32Be(png, static_cast<uint32_t>(data.size()));
  const std::size_t crc_from = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  PutU32Be(png, Crc32(png, crc_from));
}

// A zlib stream of stored (uncompressed) deflate blocks: no compression library needed.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> out{0x78, 0x01};
  std::size_t at = 0;
  do {
    const std::size_t length = std::min<std::size_t>(raw.size() - at, 65535);
    const bool last = at + length == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<uint8_t>(length & 0xFF));
    out.push_back(static_cast<uint8_t>(length >> 8));
    out.push_back(static_cast<uint8_t>(~length & 0xFF));
    out.push_back(static_cast<uint8_t>((~length >> 8) & 0xFF));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  } while (at < raw.size());
  uint32_t a = 1;
  uint32_t b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutU32Be(out, (b << 16) | a);
  return out;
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
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(kOutHeight) * (1 + kOutWidth * 3));
  for (int oy = 0; oy < kOutHeight; ++oy) {
    raw.push_back(0);  // filter type 0: none
    const int y = oy * kHeight / kOutHeight;
    for (int ox = 0; ox < kOutWidth; ++ox) {
      const Rgb& colour = palette[screen.At(ox / 3, y)];
      raw.insert(raw.end(), {Dac8(colour.r), Dac8(colour.g), Dac8(colour.b)});
    }
  }
  std::vector<uint8_t> header;
  PutU32Be(header, kOutWidth);
  PutU32Be(header, kOutHeight);
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits a channel, RGB, deflate, no filter, no interlace
  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", StoredZlib(raw));
  PutChunk(png, "IEND", {});
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}

}  // namespace hexavarion::tools
