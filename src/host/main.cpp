// Builds the real host and the machine, runs the game, and hands its end to the shell.
#include <iostream>

#include "host/data_folders.h"
#include "host/sdl_host.h"
#include "shell/startup.h"

int main() {
  using namespace hexavarion;
  std::string error;
  std::unique_ptr<SdlHost> host = SdlHost::Open(error);
  if (!host) {
    std::cerr << "hexavarion: " << error << '\n';
    return 1;
  }
  ProgramResult result;
  {
    Machine machine(*host, MachineOptions{.mouse_installed = true, .file_folders = DataFolders(ExecutableFolder())});
    result = RunHexavarion(machine);
  }
  // The window closes (at once, the sound after it) before the text screen's last words
  // appear in the terminal. Ended by a signal: the status a shell expects of one.
  const int signal = host->EndingSignal();
  host.reset();
  if (signal != 0) return 128 + signal;
  std::cout << result.output;
  std::cerr << result.errors;
  // The report ends on its prompt line; the terminal's own prompt goes on a line of its own.
  if (!result.errors.empty() && result.errors.back() != '\n') std::cerr << '\n';
  return result.status;
}
