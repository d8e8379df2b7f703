// A sound file: PlayWav at 8000 Hz on a fresh machine.
#include <cstddef>
#include <cstdint>
#include <span>

#include "report.h"
#include "scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const hexavarion::fuzzing::ScratchFolder folder;
  hexavarion::fuzzing::AbortOn(hexavarion::fuzzing::RunWav(folder.Path(), std::span<const uint8_t>(data, size)));
  return 0;
}
