// Placeholder body until the error report lands.
#include "graphics/error_report.h"

namespace hexavarion {

void ReportError(Program& p, RuntimeError error, std::source_location) {
  p.machine.Terminate(static_cast<int>(error));
}

}  // namespace hexavarion
