#pragma once
// The one table of what the game's work costs in emulated time.
//
// The game never reads a clock to pace itself: its animations and waits are counted polls and
// counted busy loops. To make them run at the speed of a PC of the game's day (a 486 at about
// 33 MHz, an ISA bus, a resident mouse driver), every access to the machine is charged here.
// The resulting speeds: the title menu's highlight pulse (6201 polls) takes about 1.0 s, one
// fade cycle of the credits (108 steps of a 5000-iteration pause) about 0.8 s, and the closing
// message's fade (63 steps of 25000 iterations) about 2.4 s; from the start to the title
// with its music started takes about 45 ms.
#include <array>
#include <cstdint>

#include "machine/time.h"

namespace hexavarion {

enum class Work : uint8_t {
  PortAccess,     // one IN or OUT on the ISA bus
  MouseCall,      // one software interrupt 33h, through the driver and back
  KeyboardRead,   // one BIOS keyboard service call
  SpinIteration,  // one iteration of an empty counted loop in compiled BASIC
  PixelAccess,    // one pixel read or plotted by a graphics statement (PSET, POINT)
  ScreenByte,     // one byte of a block fill or copy in video memory (CLS, LINE BF, BLOAD, PUT)
  FileByte,       // one byte read from a file on the hard disk
  FileOpen,       // opening a file: the DOS directory search
  VideoModeSet,   // a display mode switch through the video BIOS
};

struct WorkCost {
  Work work;
  EmuTime cost;
};

using namespace std::chrono_literals;

inline constexpr std::array kWorkCosts = {
    WorkCost{Work::PortAccess, 1us},       // an ISA I/O cycle is about a microsecond
    WorkCost{Work::MouseCall, 160us},      // the driver's entry, register shuffle and return;
                                           // sets the pulse at 6201 polls x 160 us = 1.0 s
    WorkCost{Work::KeyboardRead, 20us},    // INT 16h with nothing waiting
    WorkCost{Work::SpinIteration, 1500ns}, // FOR i = 1 TO n: NEXT; 5000 of them = 7.5 ms
    WorkCost{Work::PixelAccess, 2us},      // a graphics statement's argument handling and clipping
    WorkCost{Work::ScreenByte, 100ns},     // a REP STOSB / MOVSB byte into video memory
    WorkCost{Work::FileByte, 250ns},       // 4 MB/s: a disk of the day behind its cache
    WorkCost{Work::FileOpen, 2ms},         // a directory search and FAT lookup, cached
    WorkCost{Work::VideoModeSet, 5ms},     // the BIOS reprograms the CRTC and clears memory
};

constexpr EmuTime CostOf(Work work) {
  for (const WorkCost& entry : kWorkCosts) {
    if (entry.work == work) return entry.cost;
  }
  return EmuTime{0};
}

}  // namespace hexavarion
