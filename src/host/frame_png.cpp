// A frame as a PNG file: 8-bit RGB, written with stored (uncompressed) deflate blocks, so
// no compression library is needed for a picture a person looks at now and then.
#include <array>
#include <fstream>

#include "host/script_host.h"

namespace hexavarion {
namespace {

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char (&type)[5], const std::vector<uint8_t>& data) {
  PutBigEndian(out, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  PutBigEndian(out, Crc32(body.data(), body.size()));
}

// A zlib stream of stored blocks, each at most 65535 bytes, closed by the Adler-32 sum.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> out = {0x78, 0x01};
  size_t position = 0;
  do {
    const size_t size = std::min<size_t>(65535, raw.size() - position);
    const bool last = position + size == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<uint8_t>(size));
    out.push_back(static_cast<uint8_t>(size >> 8));
    out.push_back(static_cast<uint8_t>(~size));
    out.push_back(static_cast<uint8_t>(~size >> 8));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(position),
               raw.begin() + static_cast<std::ptrdiff_t>(position + size));
    position += size;
  } while (position < raw.size());
  uint32_t a = 1;
  uint32_t b = 0;
  for (const uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBigEndian(out, (b << 16) | a);
  return out;
}

uint8_t Widen(uint8_t six_bits) { return static_cast<uint8_t>((six_bits << 2) | (six_bits >> 4)); }

}  // namespace

bool WriteFramePng(const RecordedFrame& frame, const std::filesystem::path& path) {
  constexpr uint32_t kWidth = 320;
  constexpr uint32_t kHeight = 200;
  std::vector<uint8_t> raw;
  raw.reserve(kHeight * (1 + 3 * kWidth));
  for (uint32_t y = 0; y < kHeight; ++y) {
    raw.push_back(0);  // filter: none
    for (uint32_t x = 0; x < kWidth; ++x) {
      const size_t index = y * kWidth + x;
      const Rgb6 colour = index < frame.pixels.size() ? frame.palette[frame.pixels[index]] : Rgb6{};
      raw.push_back(Widen(colour.red));
      raw.push_back(Widen(colour.green));
      raw.push_back(Widen(colour.blue));
    }
  }
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBigEndian(header, kWidth);
  PutBigEndian(header, kHeight);
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter set, no interlace
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", StoredZlib(raw));
  PutChunk(png, "IEND", {});
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}

}  // namespace hexavarion
