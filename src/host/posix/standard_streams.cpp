// The standard descriptors on a POSIX system.
#include "host/session/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace hexavarion {

void PrepareStandardStreams() {
  // A write into a closed pipe then fails with EPIPE: the line is lost, a recording is told
  // of as not written whole, and the program goes on.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
  for (int stream = 0; stream <= 2; ++stream) {
    if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is the one closed, as those below it are open by now.
    const int opened = open("/dev/null", stream == 0 ? O_RDONLY : O_WRONLY);
    if (opened > stream) {
      dup2(opened, stream);
      close(opened);
    }
  }
}

}  // namespace hexavarion
