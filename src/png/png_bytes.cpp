#include "png/png_bytes.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace hexavarion {
namespace {

uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t crc = ~0u;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t>& png, const char (&type)[5], const std::vector<uint8_t>& data) {
  PutBigEndian(png, static_cast<uint32_t>(data.size()));
  const size_t crc_from = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  PutBigEndian(png, Crc32(png.data() + crc_from, png.size() - crc_from));
}

uint32_t Adler32(const std::vector<uint8_t>& raw) {
  uint32_t a = 1;
  uint32_t b = 0;
  for (const uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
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
  PutBigEndian(out, Adler32(raw));
  return out;
}

// Deflate's bits, first bit lowest.
class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
  void Bits(uint32_t value, int count) {
    for (int i = 0; i < count; ++i) Bit((value >> i) & 1u);
  }
  // A Huffman code goes in from its highest bit.
  void Code(uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1u);
  }
  void Flush() {
    if (filled_ > 0) out_.push_back(byte_);
    byte_ = 0;
    filled_ = 0;
  }

 private:
  void Bit(uint32_t bit) {
    byte_ = static_cast<uint8_t>(byte_ | (bit << filled_));
    if (++filled_ == 8) Flush();
  }
  std::vector<uint8_t>& out_;
  uint8_t byte_ = 0;
  int filled_ = 0;
};

// A literal/length symbol in deflate's fixed codes.
void FixedSymbol(BitWriter& bits, int symbol) {
  if (symbol < 144) {
    bits.Code(0x30 + static_cast<uint32_t>(symbol), 8);
  } else if (symbol < 256) {
    bits.Code(0x190 + static_cast<uint32_t>(symbol - 144), 9);
  } else if (symbol < 280) {
    bits.Code(static_cast<uint32_t>(symbol - 256), 7);
  } else {
    bits.Code(0xC0 + static_cast<uint32_t>(symbol - 280), 8);
  }
}

// A copy of the byte before, `length` (3 to 258) times: its length code with the extra bits,
// then distance 1 (code 0, five bits).
void RepeatLast(BitWriter& bits, int length) {
  static constexpr std::array<int, 29> kBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  static constexpr std::array<int, 29> kExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  size_t code = 0;
  while (code + 1 < kBase.size() && kBase[code + 1] <= length) ++code;
  FixedSymbol(bits, 257 + static_cast<int>(code));
  bits.Bits(static_cast<uint32_t>(length - kBase[code]), kExtra[code]);
  bits.Code(0, 5);
}

// A zlib stream of one block in the fixed codes, whose only copies are runs of the byte
// before, closed by the Adler-32 sum.
std::vector<uint8_t> RunsZlib(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> out = {0x78, 0x01};
  BitWriter bits(out);
  bits.Bits(1, 1);  // the last block
  bits.Bits(1, 2);  // in the fixed codes
  constexpr size_t kLongest = 258;
  for (size_t i = 0; i < raw.size();) {
    size_t run = 0;
    if (i > 0) {
      while (run < kLongest && i + run < raw.size() && raw[i + run] == raw[i - 1]) ++run;
    }
    if (run >= 3) {
      RepeatLast(bits, static_cast<int>(run));
      i += run;
    } else {
      FixedSymbol(bits, raw[i]);
      ++i;
    }
  }
  FixedSymbol(bits, 256);  // the block's end
  bits.Flush();
  PutBigEndian(out, Adler32(raw));
  return out;
}

}  // namespace

std::vector<uint8_t> PngBytes(uint32_t width, uint32_t height, PngColours colours, std::span<const uint8_t> pixels,
                              PngDeflate deflate) {
  const size_t pixel_bytes = colours == PngColours::Rgba ? 4 : 3;
  const size_t row_bytes = static_cast<size_t>(width) * pixel_bytes;
  std::vector<uint8_t> raw;
  raw.reserve(height * (1 + row_bytes));
  for (size_t y = 0; y < height; ++y) {
    const std::span<const uint8_t> row = pixels.subspan(y * row_bytes, row_bytes);
    if (deflate == PngDeflate::Stored) {
      raw.push_back(0);  // filter: none
      raw.insert(raw.end(), row.begin(), row.end());
    } else if (y > 0 && std::ranges::equal(row, pixels.subspan((y - 1) * row_bytes, row_bytes))) {
      raw.push_back(2);  // filter: up, each byte less the one above it
      raw.insert(raw.end(), row_bytes, 0);
    } else {
      raw.push_back(1);  // filter: sub, each byte less the one a pixel before it
      for (size_t i = 0; i < row_bytes; ++i) raw.push_back(static_cast<uint8_t>(row[i] - (i >= pixel_bytes ? row[i - pixel_bytes] : 0)));
    }
  }
  std::vector<uint8_t> header;
  PutBigEndian(header, width);
  PutBigEndian(header, height);
  // 8 bits a channel, the colour type, deflate, no filter set, no interlace.
  header.insert(header.end(), {8, static_cast<uint8_t>(colours), 0, 0, 0});
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", deflate == PngDeflate::Stored ? StoredZlib(raw) : RunsZlib(raw));
  PutChunk(png, "IEND", {});
  return png;
}

}  // namespace hexavarion
