#pragma once
// A player's script for the script host: steps taken one after another at its service
// points, each waiting for what the program does (a click waits until the program parks the
// pointer, as it does after every menu click and every pick). The tests' replays of whole
// games and the browser page's reference frames are played with it.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "host/script/script_host.h"

namespace hexavarion {

// The script host and the steps played on it. `Self` is the script that adds steps of its
// own (the tests' replays, the page's frames): every step returns it, so they chain.
template <typename Self>
class PlayerScript {
 public:
  using Step = std::function<bool(Machine&)>;  // true once the step is done

  explicit PlayerScript(ScriptHost::Options options) : host_(std::move(options)) {
    host_.EverySync([this](Machine& m) { Advance(m); });
  }
  // The host's service points call back into the script.
  PlayerScript(const PlayerScript&) = delete;
  PlayerScript& operator=(const PlayerScript&) = delete;

  ScriptHost& Host() { return host_; }

  Self& Then(std::string name, Step step) {
    steps_.push_back({std::move(name), std::move(step)});
    return static_cast<Self&>(*this);
  }
  Self& Then(Step step) { return Then("a step", std::move(step)); }

  // Points at (x, y) in driver units, presses the left button, and releases it once the
  // program has parked the pointer.
  Self& Click(int x, int y) {
    auto pressed = std::make_shared<bool>(false);
    auto moves = std::make_shared<size_t>(0);
    return Then("click at (" + std::to_string(x) + ", " + std::to_string(y) + ") until the pointer is parked",
                [this, x, y, pressed, moves](Machine& m) {
                  if (!*pressed) {
                    m.HostMouseMoved(x, y);
                    m.HostMouseButtons(1);
                    *moves = host_.PointerMoves().size();
                    *pressed = true;
                    return false;
                  }
                  if (host_.PointerMoves().size() == *moves) return false;
                  m.HostMouseButtons(0);
                  return true;
                });
  }
  Self& Move(int x, int y) {
    return Then("move to (" + std::to_string(x) + ", " + std::to_string(y) + ")", [x, y](Machine& m) {
      m.HostMouseMoved(x, y);
      return true;
    });
  }
  Self& Buttons(uint8_t mask) {
    return Then("buttons " + std::to_string(mask), [mask](Machine& m) {
      m.HostMouseButtons(mask);
      return true;
    });
  }
  Self& Key(uint8_t character, uint8_t scan_code = 0) {
    return Then("key " + std::to_string(character), [character, scan_code](Machine& m) {
      m.HostKeyTyped(hexavarion::Key{character, scan_code});
      return true;
    });
  }
  Self& Escape() { return Key(27, 0x01); }
  Self& Enter() { return Key(13, 0x1C); }
  // Emulated time from when the step before it was done.
  Self& Wait(EmuTime duration) {
    auto until = std::make_shared<EmuTime>(-1);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
    return Then("wait " + std::to_string(ms) + " ms", [duration, until](Machine& m) {
      if (*until < EmuTime{0}) *until = m.Now() + duration;
      return m.Now() >= *until;
    });
  }
  Self& WaitUntil(Step condition, std::string what = "a condition") {
    return Then("wait until " + what, std::move(condition));
  }
  Self& Probe(std::function<void(Machine&)> probe) {
    return Then("a probe", [probe = std::move(probe)](Machine& m) {
      probe(m);
      return true;
    });
  }
  Self& Close() {
    return Then("the close button", [](Machine& m) {
      m.HostPowerOff();
      return true;
    });
  }

  bool StepsDone() const { return steps_.empty(); }
  // The step the script is held at, for a report: which of how many, its name, and the
  // emulated time it has been waited for since.
  std::string Unfinished() const {
    if (steps_.empty()) return "every step done";
    return "step " + std::to_string(reached_ + 1) + " of " + std::to_string(reached_ + steps_.size()) +
           " not done: " + steps_.front().name + ", waited for since " + std::to_string(Ms(front_since_)) + " ms";
  }

  static long long Ms(EmuTime t) { return std::chrono::duration_cast<std::chrono::milliseconds>(t).count(); }

 private:
  struct NamedStep {
    std::string name;
    Step step;
  };

  void Advance(Machine& m) {
    while (!steps_.empty() && steps_.front().step(m)) {
      steps_.pop_front();
      ++reached_;
      front_since_ = m.Now();
    }
  }

  ScriptHost host_;
  std::deque<NamedStep> steps_;
  size_t reached_ = 0;
  EmuTime front_since_{0};
};

}  // namespace hexavarion
