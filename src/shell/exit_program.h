#pragma once
// The program's only orderly way out.
#include <string_view>

#include "program/program.h"

namespace hexavarion {

// Back to the text screen through modes 2 and 0, the screen cleared, the message (if any) on
// its first line, exit status 0. Does not return.
[[noreturn]] void ExitProgram(Program& p, std::string_view message = {});

}  // namespace hexavarion
