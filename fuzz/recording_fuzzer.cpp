// A recording: ParseRecording, and the session replayed from what it read on a fresh machine.
#include <cstddef>
#include <cstdint>
#include <span>

#include "report.h"
#include "session_runs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hexavarion::fuzzing::AbortOn(
      hexavarion::fuzzing::RunRecording(HEXAVARION_DATA_DIR, std::span<const uint8_t>(data, size)));
  return 0;
}
