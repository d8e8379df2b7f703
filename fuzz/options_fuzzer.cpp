// A command line: ParseOptions on arguments ended by zero bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "report.h"
#include "session_runs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hexavarion::fuzzing::AbortOn(hexavarion::fuzzing::RunOptions(std::span<const uint8_t>(data, size)));
  return 0;
}
