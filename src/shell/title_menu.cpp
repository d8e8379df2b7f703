// Placeholder until the title menu lands: the start-up ends at once.
#include "shell/title_menu.h"

#include "shell/exit_program.h"

namespace hexavarion {

void TitleMenu(Program& p) { ExitProgram(p); }

}  // namespace hexavarion
