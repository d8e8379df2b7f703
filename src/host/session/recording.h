#pragma once
// A session's recording: everything the machine took from outside it (the pointer, the
// buttons, the keys, the close button, the environment and the time of day it read), with
// the emulated time of each, and how the session ended. The machine is deterministic, so
// replaying that input gives the same frames and sounds at the same emulated times on any
// computer. docs/recording.md describes the file.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "machine/host.h"
#include "machine/machine.h"

namespace hexavarion {

inline constexpr int kRecordingFormat = 1;

// One line of a recording after its header lines.
struct RecordedEvent {
  enum class Kind : uint8_t { Input, Environment, Clock, End };
  EmuTime at{0};
  Kind kind = Kind::Input;
  HostInput input;                   // Input
  std::string name;                  // Environment: the variable
  std::optional<std::string> value;  //   and its value, nothing when it was not set
  double seconds = 0;                // Clock: seconds since midnight
  int status = 0;                    // End: the program's exit status,
  uint64_t frame_hash = 0;           //   a hash of the last frame shown,
  uint64_t sound_hash = 0;           //   and of every sample played
  int line = 0;                      // where it stood in the file (1 is the first line)

  static RecordedEvent Taken(EmuTime at, const HostInput& input);
  static RecordedEvent Read(EmuTime at, std::string name, std::optional<std::string> value);
  static RecordedEvent ClockRead(EmuTime at, double seconds);
  static RecordedEvent Ended(EmuTime at, int status, uint64_t frame_hash, uint64_t sound_hash);
  friend bool operator==(const RecordedEvent&, const RecordedEvent&) = default;
};

// An input item as a replay keeps it: its time and the input, 24 bytes (the bulk of a
// recording: a pointer's move is one, a button or a key two).
struct RecordedInput {
  EmuTime at{0};
  HostInput input;
  friend bool operator==(const RecordedInput&, const RecordedInput&) = default;
};
static_assert(sizeof(RecordedInput) <= 24, "a replay keeps each input item in 24 bytes");

struct Recording {
  std::string program_version;
  bool colour_marks = false;  // the session ran with colour marks, so its frames have them
  // The input items (Kind::Input), in file order; a deque grows without moving what it holds,
  // so that reading a long recording never holds it twice.
  std::deque<RecordedInput> inputs;
  std::vector<RecordedEvent> reads;   // the env and clock items, in file order, with their lines
  RecordedEvent end;                  // the end line, the last
};

// The longest line a recording may have: room for an env line of a value as long as a whole
// DOS environment (32 KB), and a line of gigabytes is refused without being read on.
inline constexpr size_t kMostRecordingLineBytes = 64 * 1024;

// The text of one event's line, without its newline; and the header of a recording (with a
// line "colour-marks yes" when the session has them).
std::string FormatEvent(const RecordedEvent& event);
std::string RecordingHeader(std::string_view program_version, bool colour_marks);
// A whole recording's text: the header, the items in time order (of one time the input
// first), the end.
std::string RecordingText(const Recording& recording);

// Parses a whole recording, a line at a time (a named pipe as well as a file). Gives nothing,
// with `error` as "LINE: what is wrong" (the line quoted escaped and cut), when a line is
// longer than kMostRecordingLineBytes or does not parse, the header names another format or
// program version than `expected_version`, times go backwards, or the End line is missing or
// not last.
std::optional<Recording> ParseRecording(std::istream& in, std::string_view expected_version, std::string& error);

// Why the file at `path` cannot be a recording, before it is read: "is a folder" or "is a
// device" (a terminal, /dev/zero: reading one might never end); empty for anything else.
std::string NotARecordingFile(const std::filesystem::path& path);

// What was seen and heard, hashed the same way when recording and when replaying.
class OutputHash {
 public:
  void Present(const Frame& frame);
  void Play(const AudioChunk& chunk);
  uint64_t Frame() const;
  uint64_t Sound() const { return sound_; }

 private:
  bool graphics_ = false;
  std::vector<uint8_t> pixels_;
  Palette palette_{};
  PointerState pointer_;
  uint64_t sound_ = 0xcbf29ce484222325;
};

// In front of another host: what the program shows and plays goes through to it and into
// the session's output hash; the pointer's moves and the diagnostics go through as they are.
// What the recording and the replay have in common.
class HashingHost : public Host {
 public:
  explicit HashingHost(Host& inner) : inner_(inner) {}
  void Present(const Frame& frame) override;
  void PlayAudio(const AudioChunk& chunk) override;
  void MovePointer(const PointerState& pointer) override { inner_.MovePointer(pointer); }
  void Diagnostic(std::string_view line) override { inner_.Diagnostic(line); }

 protected:
  Host& inner_;
  OutputHash hash_;
};

// Records a session: hands everything to the host it wraps and writes down what the
// machine took. Attach it to the machine before the program runs and finish it after.
class RecordingHost : public HashingHost, public InputTap {
 public:
  RecordingHost(Host& inner, std::ostream& out);
  void Attach(Machine& machine);
  // Writes the End line; false when the file could not be written whole.
  bool Finish(EmuTime end, int status);

  bool Take(EmuTime at, const HostInput& input) override;
  void Sync(Machine& machine) override;
  std::optional<std::string> Environment(std::string_view name) const override;
  double SecondsSinceMidnight() const override;

 private:
  void Write(const RecordedEvent& event) const;

  std::ostream& out_;
  Machine* machine_ = nullptr;
};

// Replays a recording: the wrapped host shows and plays as usual (and paces), but its input
// is kept out of the machine and the recorded input goes in instead; the close button still
// ends the session. What went wrong (the recording ran out, the program asked for what was
// not recorded, or it ended otherwise than recorded) is in Error() after Finish.
class ReplayHost : public HashingHost, public InputTap {
 public:
  ReplayHost(Host& inner, Recording recording);
  void Attach(Machine& machine);
  // Compares the session's end with the recorded one; false, with Error(), when they differ
  // or the replay failed on the way.
  bool Finish(EmuTime end, int status);
  const std::string& Error() const { return error_; }
  bool ClosedByUser() const { return closed_by_user_; }

  bool Take(EmuTime at, const HostInput& input) override;
  void Sync(Machine& machine) override;
  std::optional<std::string> Environment(std::string_view name) const override;
  double SecondsSinceMidnight() const override;

 private:
  // Stops the program with the error (the first one is kept).
  void Fail(int line, const std::string& what) const;
  // The line of the next read, or of the end when none is left.
  int NextReadLine() const;
  const RecordedEvent& End() const { return recording_.end; }

  Recording recording_;
  Machine* machine_ = nullptr;
  size_t next_input_ = 0;
  mutable size_t next_read_ = 0;  // the next Environment or Clock event
  mutable std::string error_;
  bool closed_by_user_ = false;
};

}  // namespace hexavarion
