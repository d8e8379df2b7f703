#pragma once
// A host in front of the real one: every call goes on to the SdlHost unchanged, and a watcher
// sees each presented frame at the real time it reached the window, and each service point
// with the machine, where it may hand the game input of its own.
#include <chrono>

#include "host/sdl/sdl_host.h"

namespace hexavarion::bench {

using Clock = std::chrono::steady_clock;

class Watcher {
 public:
  virtual ~Watcher() = default;
  // After the real host has synced: real time, and the machine to read or drive.
  virtual void Synced(Machine& machine, Clock::time_point now) = 0;
  // After the real host has drawn the frame into the window.
  virtual void Presented(const Frame& frame, Clock::time_point now) = 0;
};

class WatchingHost : public Host {
 public:
  WatchingHost(SdlHost& real, Watcher& watcher) : real_(real), watcher_(watcher) {}

  void Sync(Machine& machine) override {
    real_.Sync(machine);
    watcher_.Synced(machine, Clock::now());
  }
  void Present(const Frame& frame) override {
    real_.Present(frame);
    watcher_.Presented(frame, Clock::now());
  }
  void PlayAudio(const AudioChunk& chunk) override { real_.PlayAudio(chunk); }
  void MovePointer(const PointerState& pointer) override { real_.MovePointer(pointer); }
  std::optional<std::string> Environment(std::string_view name) const override { return real_.Environment(name); }
  double SecondsSinceMidnight() const override { return real_.SecondsSinceMidnight(); }
  void Diagnostic(std::string_view line) override { real_.Diagnostic(line); }

 private:
  SdlHost& real_;
  Watcher& watcher_;
};

}  // namespace hexavarion::bench
