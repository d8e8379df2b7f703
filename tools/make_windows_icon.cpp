// Packs the program's icons, drawn by make_icons as PNG files, into the .ico file the
// Windows executable's resource takes. Each image is stored as it is, PNG-compressed, as
// Windows (since Vista) and Wine read icon images; the sizes come from each file's header.
//
//   make_windows_icon OUT.ico ICON.png...
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Image {
  std::vector<uint8_t> png;
  uint32_t side = 0;
};

uint32_t BigEndian32(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A square PNG of 1 to 256 pixels a side: the signature, then the IHDR chunk first, its
// width and height at bytes 16 and 20.
bool Read(const std::string& name, Image& image, std::string& error) {
  std::ifstream in(name, std::ios::binary);
  image.png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!in.eof() && !in) return error = name + ": cannot be read", false;
  if (image.png.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), image.png.begin()) ||
      std::string(image.png.begin() + 12, image.png.begin() + 16) != "IHDR") {
    return error = name + ": not a PNG file", false;
  }
  const uint32_t width = BigEndian32(image.png, 16), height = BigEndian32(image.png, 20);
  if (width != height || width == 0 || width > 256) {
    return error = name + ": an icon is square, 1 to 256 pixels a side, not " + std::to_string(width) + " x " +
                   std::to_string(height), false;
  }
  image.side = width;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: make_windows_icon OUT.ico ICON.png...\n";
    return 2;
  }
  std::vector<Image> images(static_cast<size_t>(argc - 2));
  for (size_t i = 0; i < images.size(); ++i) {
    std::string error;
    if (!Read(argv[i + 2], images[i], error)) {
      std::cerr << "make_windows_icon: " << error << '\n';
      return 1;
    }
  }
  // ICONDIR (reserved 0, type 1 for icons, the count), then a 16-byte ICONDIRENTRY an image:
  // width and height (256 written as 0), no palette, one plane, 32 bits a pixel, the size
  // and the offset of its bytes.
  std::vector<uint8_t> file;
  Put16(file, 0);
  Put16(file, 1);
  Put16(file, static_cast<uint32_t>(images.size()));
  uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (const Image& image : images) {
    file.push_back(static_cast<uint8_t>(image.side & 0xFF));
    file.push_back(static_cast<uint8_t>(image.side & 0xFF));
    file.push_back(0);
    file.push_back(0);
    Put16(file, 1);
    Put16(file, 32);
    Put32(file, static_cast<uint32_t>(image.png.size()));
    Put32(file, offset);
    offset += static_cast<uint32_t>(image.png.size());
  }
  for (const Image& image : images) file.insert(file.end(), image.png.begin(), image.png.end());
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  if (!out) {
    std::cerr << "make_windows_icon: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
