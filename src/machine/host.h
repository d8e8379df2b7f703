#pragma once
// What the machine needs of the world outside it: a screen to show frames on, a loudspeaker,
// the user's pointer, keys and close button, the process environment and the time of day.
// SdlHost is the real one; ScriptHost replays a scripted timeline for tests.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "machine/vga.h"

namespace hexavarion {

class Machine;

// The mouse pointer as the driver keeps it, in the driver's units: x 0..639 across the 320
// columns (two units a column), y the pixel row.
struct PointerState {
  bool visible = false;
  int16_t x = 0;
  int16_t y = 0;
  friend bool operator==(const PointerState&, const PointerState&) = default;
};

// One picture at a vertical retrace. In the text modes there is no picture to show.
struct Frame {
  bool graphics = false;
  std::span<const uint8_t> pixels;  // 320 x 200 palette indices, row by row
  const Palette* palette = nullptr;
  PointerState pointer;
};

// Samples the sound card has played: unsigned 8-bit mono, 80h silence, after the speaker
// switch and the master volume. `transfer` numbers the DMA transfer they belong to.
struct AudioChunk {
  uint32_t rate_hz = 0;
  uint64_t transfer = 0;
  std::span<const uint8_t> samples;
  // The card's output low-pass filter, as the mixer's output register sets it (on unless
  // switched off).
  bool output_filter = true;
};

class Host {
 public:
  virtual ~Host() = default;

  // Called at every service point of the emulated clock (about each emulated millisecond),
  // with machine.Now() already advanced. The host hands over the input that is due (pointer,
  // buttons, keys, the close button) through the machine's Host* methods and may pace: the
  // real host sleeps while emulated time is ahead of real time.
  virtual void Sync(Machine& machine) = 0;

  // Called at a vertical retrace (70 a second) only when the picture, the palette, the
  // pointer or the mode changed since the frame before. The spans live until the call returns.
  virtual void Present(const Frame& frame) = 0;

  // Called with the samples the card played since the last service point.
  virtual void PlayAudio(const AudioChunk& chunk) = 0;

  // The program moved the pointer through the driver (function 4): the host's own pointer
  // goes there too, so the next small movement does not jump back.
  virtual void MovePointer(const PointerState& pointer) = 0;

  // The environment of the program (for BLASTER) and the time of day in seconds since
  // midnight, with hundredths.
  virtual std::optional<std::string> Environment(std::string_view name) const = 0;
  virtual double SecondsSinceMidnight() const = 0;

  // One line for the user that is not part of the game's screen, such as a sound card that
  // does not answer. The real host writes it to standard error.
  virtual void Diagnostic(std::string_view line) = 0;
};

}  // namespace hexavarion
