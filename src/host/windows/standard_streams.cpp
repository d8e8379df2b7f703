// The standard descriptors on Windows. A GUI program started from a console writes into it
// (AttachParentConsole). One started from Explorer or a shortcut has no standard handles at
// all; the C runtime's descriptors 0 to 2 then lead nowhere, and are put on NUL so that
// whatever is written to them is dropped there. The process's own standard handles stay as
// they were: the final words still tell a program with none (a message box).
// Windows has no SIGPIPE: a write into a pipe nobody reads fails, and the program goes on.
#include "host/session/standard_streams.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "host/windows/console.h"

namespace hexavarion {

void PrepareStandardStreams() {
  AttachParentConsole();
  constexpr DWORD kHandles[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  for (int stream = 0; stream <= 2; ++stream) {
    const HANDLE handle = GetStdHandle(kHandles[stream]);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) continue;
    const int opened = _open("NUL", stream == 0 ? _O_RDONLY : _O_WRONLY);
    if (opened > stream) {
      _dup2(opened, stream);
      _close(opened);
    }
    // Some runtimes (Wine's) make a descriptor 0 to 2 the process's standard handle too.
    SetStdHandle(kHandles[stream], handle);
  }
}

}  // namespace hexavarion
