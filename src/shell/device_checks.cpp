#include "shell/device_checks.h"

#include "mouse/mouse.h"
#include "shell/exit_program.h"
#include "sound/blaster.h"
#include "sound/mixer.h"

namespace hexavarion {

void CheckDevices(Program& p) {
  ReadBlasterSettings(p, p.sound.SbDma, p.sound.SbBase, p.sound.SbIrq);
  if (p.sound.SbDma == 0 || p.sound.SbBase == 0 || p.sound.SbIrq == 0) {
    ExitProgram(p, "Hexavarion requires a SoundBlaster compatible card.");
  }
  SetSpeaker(p, -1);
  int16_t right = 15;
  int16_t left = 15;
  MasterVolume(p, right, left, 0);
  BuildMouseThunk(p);
  if (MouseInit(p) != -1) ExitProgram(p, "Hexavarion requires a mouse.");
}

}  // namespace hexavarion
