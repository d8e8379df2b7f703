// Builds the real host and the machine, runs the game, and hands its end to the shell.
#include <iostream>

#include "host/sdl_host.h"
#include "shell/startup.h"

int main() {
  using namespace hexavarion;
  std::string error;
  std::optional<SdlHost> host = SdlHost::Open(error);
  if (!host) {
    std::cerr << "hexavarion: " << error << '\n';
    return 1;
  }
  Machine machine(*host, MachineOptions{});
  const ProgramResult result = RunHexavarion(machine);
  std::cout << result.output;
  std::cerr << result.errors;
  return result.status;
}
