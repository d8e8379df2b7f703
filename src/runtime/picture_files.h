#pragma once
// Palette files (256 text records) and screen image files (a 7-byte header and the bytes).
#include <string_view>

#include "program/program.h"

namespace hexavarion {

// Reads the palette file and writes each entry to the DAC as soon as its record is read.
// A missing file: "File not found"; fewer than 256 records: "Input past end of file".
void LoadPalette(Program& p, std::string_view name);
// Loads the image's bytes into screen memory from byte 1 on. A missing file: "File not
// found"; a file shorter than its header or its length: "Bad file mode".
void LoadImage(Program& p, std::string_view name);

}  // namespace hexavarion
