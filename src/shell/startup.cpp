/*
 * Prepares the program's state and enters the title menu, which never returns, so the result comes
 * only from a caught ProgramEnd.
 */
#include "shell/startup.h"

#include "machine/program_end.h"
#include "program/program.h"
#include "runtime/random_numbers.h"
#include "runtime/screen.h"
#include "shell/device_checks.h"
#include "shell/title_menu.h"

namespace hexavarion {

ProgramResult RunHexavarion(Machine& machine) {
  Program p(machine);
  try {
    SetScreenMode(p, 13);
    CheckDevices(p);
    p.Players = 1;
    p.SoundFlag.assign(1, 'Y');
    // At 1, the first SetUpMenu starts the title music and sets this back to 0.
    p.TitleMusicFlag = 1;
    SeedRandom(p, machine.SecondsSinceMidnight());
    TitleMenu(p);
  } catch (const ProgramEnd& end) {
    return ProgramResult{end.status, end.output, end.errors};
  }
}

}  // namespace hexavarion
