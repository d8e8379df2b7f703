// A palette file: LoadPalette on a fresh machine.
#include <cstddef>
#include <cstdint>
#include <span>

#include "../tests/temp_folder.h"
#include "report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One folder a process, so parallel jobs never share a file.
  static const hexavarion::TempFolder folder("hexavarion_fuzz");
  hexavarion::fuzzing::AbortOn(hexavarion::fuzzing::RunPalette(folder.Path(), std::span<const uint8_t>(data, size)));
  return 0;
}
