#pragma once
// A host for tests: a scripted timeline of input at emulated times, a fixed environment and
// time of day, no pacing. It records what the program showed and played.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "machine/host.h"
#include "machine/machine.h"

namespace hexavarion {

struct RecordedFrame {
  EmuTime at{0};
  bool graphics = false;
  std::vector<uint8_t> pixels;
  Palette palette{};
  PointerState pointer;
};

// Everything the card played for one DMA transfer, in order.
struct PlayedTransfer {
  uint64_t transfer = 0;
  uint32_t rate_hz = 0;
  EmuTime started{0};  // when its first sample came out
  std::vector<uint8_t> samples;
};

class ScriptHost : public Host {
 public:
  using Action = std::function<void(Machine&)>;

  struct Options {
    std::map<std::string, std::string> environment;
    double seconds_since_midnight = 12 * 3600.0;
    // A script that has not ended the program by then closes the window, so no test hangs.
    EmuTime time_limit = std::chrono::minutes(30);
    // Keep every presented frame (memory hungry); otherwise only the last one.
    bool keep_frames = false;
  };

  ScriptHost();
  explicit ScriptHost(Options options);

  // The timeline. Times are emulated time since the machine was switched on; events at the
  // same time happen in the order they were added.
  ScriptHost& MoveTo(EmuTime at, int x, int y);        // driver units
  ScriptHost& Buttons(EmuTime at, uint8_t mask);       // bit 0 left, 1 right, 2 middle
  ScriptHost& Click(EmuTime at, int x, int y, EmuTime hold = std::chrono::milliseconds(50));
  ScriptHost& Type(EmuTime at, Key key);
  ScriptHost& TypeText(EmuTime at, std::string_view text);  // one key a millisecond
  ScriptHost& Close(EmuTime at);
  ScriptHost& At(EmuTime at, Action action);  // a probe or any other action on the machine
  // An action run at every service point after the timeline's events, for scripts that
  // react to what the program does (wait for a pick, then release the button).
  ScriptHost& EverySync(Action action);

  bool TimedOut() const { return timed_out_; }
  uint64_t FramesPresented() const { return frames_presented_; }
  const RecordedFrame& LastFrame() const { return last_frame_; }
  const std::vector<RecordedFrame>& Frames() const { return frames_; }
  const std::vector<PlayedTransfer>& Transfers() const { return transfers_; }
  const std::vector<std::string>& Diagnostics() const { return diagnostics_; }
  const std::vector<PointerState>& PointerMoves() const { return pointer_moves_; }

  // Host
  void Sync(Machine& machine) override;
  void Present(const Frame& frame) override;
  void PlayAudio(const AudioChunk& chunk) override;
  void MovePointer(const PointerState& pointer) override;
  std::optional<std::string> Environment(std::string_view name) const override;
  double SecondsSinceMidnight() const override { return options_.seconds_since_midnight; }
  void Diagnostic(std::string_view line) override { diagnostics_.emplace_back(line); }

 private:
  struct Event {
    EmuTime at{0};
    uint64_t order = 0;
    Action action;
  };
  ScriptHost& Add(EmuTime at, Action action);

  Options options_;
  std::vector<Event> events_;  // kept sorted by (at, order)
  std::vector<Action> every_sync_;
  size_t next_event_ = 0;
  uint64_t added_ = 0;
  bool timed_out_ = false;
  EmuTime now_{0};
  uint64_t frames_presented_ = 0;
  RecordedFrame last_frame_;
  std::vector<RecordedFrame> frames_;
  std::vector<PlayedTransfer> transfers_;
  std::vector<std::string> diagnostics_;
  std::vector<PointerState> pointer_moves_;
};

// The frame as a person would see it: 320 x 200, 6-bit colours widened to 8 bits, three
// bytes a pixel row after row, the pointer not drawn (a text frame gives black).
std::vector<uint8_t> FrameRgb(const RecordedFrame& frame);

// Writes FrameRgb as a PNG file. Gives false when the file cannot be written.
bool WriteFramePng(const RecordedFrame& frame, const std::filesystem::path& path);

}  // namespace hexavarion
