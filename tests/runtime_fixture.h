#pragma once
// A machine switched to mode 13h under a scripted host, for the graphics tests, and a way
// to run a call that ends the program through the error report.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "host/script/script_host.h"
#include "machine/machine.h"
#include "machine/program_end.h"
#include "program/program.h"
#include "runtime/screen.h"

namespace hexavarion {

struct TestMachine {
  explicit TestMachine(MachineOptions options = {}) : machine(host, std::move(options)), p(machine) {
    SetScreenMode(p, 13);
  }

  uint8_t& Pixel(int x, int y) { return machine.Screen()[static_cast<size_t>(320 * y + x)]; }

  // Runs `call`, which is to end the program through the error report; a key typed 100 ms
  // later ends the report's wait. Gives how the program ended.
  ProgramEnd EndOf(const std::function<void()>& call) {
    host.Type(machine.Now() + std::chrono::milliseconds(100), Key{' ', 0x39});
    try {
      call();
    } catch (const ProgramEnd& end) {
      return end;
    }
    ADD_FAILURE() << "the program did not end";
    return ProgramEnd(-1, {}, {});
  }

  // A run that goes wrong ends at the time limit instead of hanging the test.
  static ScriptHost::Options LimitedRun() {
    ScriptHost::Options options;
    options.time_limit = std::chrono::seconds(20);
    return options;
  }
  ScriptHost host{LimitedRun()};
  Machine machine;
  Program p;
};

}  // namespace hexavarion
