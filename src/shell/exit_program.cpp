#include "shell/exit_program.h"

#include "graphics/screen.h"

namespace hexavarion {

void ExitProgram(Program& p, std::string_view message) {
  // Through mode 2 so that the text screen has 80 columns, not the 40 of mode 13h.
  SetScreenMode(p, 2);
  SetScreenMode(p, 0);
  ClearScreen(p);
  if (!message.empty()) PrintText(p, message, LineBreak::Yes);
  p.machine.Terminate(0);
}

}  // namespace hexavarion
