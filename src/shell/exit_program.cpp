#include "shell/exit_program.h"

#include "runtime/screen.h"
#include "runtime/text_output.h"

namespace hexavarion {

void ExitProgram(Program& p, std::string_view message) {
  ReturnToTextScreen(p);
  ClearScreen(p);
  if (!message.empty()) PrintText(p, message, LineBreak::Yes);
  p.machine.Terminate(0);
}

}  // namespace hexavarion
