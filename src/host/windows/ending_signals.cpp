// The ending signals on Windows, which has no sigaction: the C runtime's signal() catches
// Ctrl+C in a console (SIGINT, on a thread of its own) and a raise() of SIGTERM; the close
// button and the session's end come as window messages.
#include <csignal>

#include "host/sdl/ending_signals.h"

namespace hexavarion {

void CatchEndingSignals(void (*handler)(int)) {
  std::signal(SIGTERM, handler);
  std::signal(SIGINT, handler);
}

}  // namespace hexavarion
