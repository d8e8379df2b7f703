// The BLASTER variable's value: ReadBlasterSettings, checked field by field.
#include <cstddef>
#include <cstdint>
#include <span>

#include "report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hexavarion::fuzzing::AbortOn(hexavarion::fuzzing::RunBlaster(std::span<const uint8_t>(data, size)));
  return 0;
}
