/*
 * Replays a timeline of input against the emulated machine and records its output. The scripting
 * calls build a sorted list of events through Add; Sync reads the machine's clock, runs what has
 * come due, then the repeating actions and the time limit. Frames and sounds are stamped with the
 * time of the latest Sync, as Present and PlayAudio are given no machine to ask.
 */
#include "host/script/script_host.h"

#include <algorithm>

namespace hexavarion {

ScriptHost::ScriptHost() : ScriptHost(Options{}) {}

ScriptHost::ScriptHost(Options options) : options_(std::move(options)) {}

ScriptHost& ScriptHost::Add(EmuTime at, Action action) {
  Event event{at, added_++, std::move(action)};
  // Only events not yet run are searched, so one added with a past time still runs, next in line.
  // Upper bound keeps ties in order: with 5, 5, 9 pending, a new 5 lands before the 9.
  const auto later = std::ranges::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_event_),
                                              events_.end(), at, {}, &Event::at);
  events_.insert(later, std::move(event));
  return *this;
}

ScriptHost& ScriptHost::MoveTo(EmuTime at, int x, int y) {
  return Add(at, [x, y](Machine& m) { m.HostMouseMoved(x, y); });
}

ScriptHost& ScriptHost::Buttons(EmuTime at, uint8_t mask) {
  return Add(at, [mask](Machine& m) { m.HostMouseButtons(mask); });
}

ScriptHost& ScriptHost::Click(EmuTime at, int x, int y, EmuTime hold) {
  // Added before the press at the same time, so the button goes down at the new place.
  MoveTo(at, x, y);
  Buttons(at, 1);
  return Buttons(at + hold, 0);
}

ScriptHost& ScriptHost::Type(EmuTime at, Key key) {
  return Add(at, [key](Machine& m) { m.HostKeyTyped(key); });
}

ScriptHost& ScriptHost::TypeText(EmuTime at, std::string_view text) {
  for (const char c : text) {
    Type(at, Key{static_cast<uint8_t>(c), 0});
    at += std::chrono::milliseconds(1);
  }
  return *this;
}

ScriptHost& ScriptHost::Close(EmuTime at) {
  return Add(at, [](Machine& m) { m.HostPowerOff(); });
}

ScriptHost& ScriptHost::At(EmuTime at, Action action) { return Add(at, std::move(action)); }

ScriptHost& ScriptHost::EverySync(Action action) {
  every_sync_.push_back(std::move(action));
  return *this;
}

void ScriptHost::Sync(Machine& machine) {
  now_ = machine.Now();
  while (next_event_ < events_.size() && events_[next_event_].at <= now_) {
    // Move the action out first: it may add further events to the timeline.
    Action action = std::move(events_[next_event_].action);
    // Advanced before the action runs, so an event it adds goes in at or after this index, and is
    // run by this same loop if already due.
    ++next_event_;
    action(machine);
  }
  for (const Action& action : every_sync_) action(machine);
  if (now_ >= options_.time_limit) {
    timed_out_ = true;
    machine.HostPowerOff();
  }
}

void ScriptHost::Present(const Frame& frame) {
  ++frames_presented_;
  last_frame_.at = now_;
  last_frame_.graphics = frame.graphics;
  last_frame_.pixels.assign(frame.pixels.begin(), frame.pixels.end());
  // A frame without a palette keeps the one recorded before it.
  if (frame.palette) last_frame_.palette = *frame.palette;
  last_frame_.pointer = frame.pointer;
  if (options_.keep_frames) frames_.push_back(last_frame_);
}

void ScriptHost::PlayAudio(const AudioChunk& chunk) {
  // Only the latest entry is compared: transfers 1, 1, 2 give two entries, the first holding both
  // chunks' samples.
  if (transfers_.empty() || transfers_.back().transfer != chunk.transfer) {
    transfers_.push_back(PlayedTransfer{chunk.transfer, chunk.rate_hz, now_, {}});
  }
  transfers_.back().samples.insert(transfers_.back().samples.end(), chunk.samples.begin(), chunk.samples.end());
}

void ScriptHost::MovePointer(const PointerState& pointer) { pointer_moves_.push_back(pointer); }

std::optional<std::string> ScriptHost::Environment(std::string_view name) const {
  const auto it = options_.environment.find(std::string(name));
  if (it == options_.environment.end()) return std::nullopt;
  return it->second;
}

}  // namespace hexavarion
