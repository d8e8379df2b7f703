// The ending signals on a POSIX system: without SA_RESTART, so a wait in progress ends too.
#include "host/sdl/ending_signals.h"

#include <csignal>

namespace hexavarion {

void CatchEndingSignals(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace hexavarion
