// The game's picture files, written and read back the way the game reads them.
//   palette file: 256 text records with CR LF line ends, red at characters 1-3, green at 4-6
//                 and blue at 8-10 (character 7 a blank);
//   image file:   7-byte header (marker FDh, segment A000h, offset 0, length 64000, all
//                 little-endian) and 64000 screen bytes. The game loads data byte k onto
//                 screen byte k + 1, so the picture is stored shifted back by one byte.
//   PNG:          a preview of a picture as the game shows it, for people to look at.
#pragma once

#include <optional>
#include <string>

#include "picture.h"

namespace hexavarion::tools {

bool WritePalette(const std::string& path, const Palette& palette);
bool WriteImage(const std::string& path, const Canvas& screen);

// Read back as the game shows them: the image in screen coordinates after the one-byte
// shift, with pixel (0,0), which the game never loads, 0.
std::optional<Palette> ReadPalette(const std::string& path);
std::optional<Canvas> ReadImage(const std::string& path);

// Each pixel 3 columns wide and 3.6 rows high on average, the 4:3 shape of the monitors of
// the day; 6-bit components become 8-bit as (v << 2) | (v >> 4), as the VGA's DAC does.
bool WritePng(const std::string& path, const Canvas& screen, const Palette& palette);

}  // namespace hexavarion::tools
