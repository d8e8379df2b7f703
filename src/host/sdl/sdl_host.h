#pragma once
// The real host: an SDL window, the audio device, the mouse and the keyboard, real time.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "host/session/colour_marks.h"
#include "host/session/options.h"
#include "host/session/touch_targets.h"
#include "host/sdl/pacer.h"
#include "host/sdl/sdl_audio.h"
#include "host/sdl/screenshots.h"
#include "host/sdl/sdl_keys.h"
#include "host/sdl/sdl_video.h"
#include "machine/host.h"
#include "machine/machine.h"

namespace hexavarion {

// The window system's pointer as the host reads and moves it; a seam, so that a test can say
// where the pointer really is and see the moves asked for, with no display.
class WindowPointer {
 public:
  virtual ~WindowPointer() = default;
  // Whether the pointer is over the window, as SDL last heard (its mouse focus).
  virtual bool OverWindow() const = 0;
  // Where the pointer really is at this moment, in window coordinates; nothing where the
  // window system cannot tell.
  virtual std::optional<std::pair<int, int>> Position() const = 0;
  // Moves the pointer to a window position.
  virtual void Warp(std::pair<int, int> at) = 0;
};

class SdlHost : public Host {
 public:
  // How often events are read while the program runs flat out (never sleeps).
  static constexpr std::chrono::milliseconds kPollPeriod{5};

  // Opens the window as `window` says and, unless the options ask for no audio and when there
  // is one, the audio device; nothing (with the reason in `error`) when there is no display.
  // From then on SIGTERM and SIGINT end the program as the close button does, and
  // EndingSignal() tells which came; F12 saves a screenshot.
  static std::unique_ptr<SdlHost> Open(const Options& options, const WindowSettings& window, std::string& error);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  void Sync(Machine& machine) override;
  void Present(const Frame& frame) override;
  void PlayAudio(const AudioChunk& chunk) override;
  void MovePointer(const PointerState& pointer) override;
  std::optional<std::string> Environment(std::string_view name) const override;
  double SecondsSinceMidnight() const override;
  void Diagnostic(std::string_view line) override;

  // The signal (SIGTERM, SIGINT) that ended the program, or 0; a shell expects the status
  // 128 plus its number.
  int EndingSignal() const;
  // The program has ended: the window goes at once, the sound after it (cut where it was).
  void Shutdown();
  // The window as it was when the program ended (Shutdown), for the next start; none before,
  // or when the window was destroyed from outside.
  std::optional<WindowSettings> WindowAsLeft() const { return window_left_; }
  // From now on the pins of every frame shown take their kinds' shapes (colour marks).
  void ShapePinsOf(PinMarks marks) { pin_marks_ = std::move(marks); }
  // From now on a tap (a finger's pointing, never a mouse's) inside the targets' band, while
  // the frame shown has them, is handed to the program at the nearest target's middle.
  void GuideTapsTo(TouchTargets targets) { tap_targets_ = std::move(targets); }

  SdlVideo& Video() { return *video_; }
  // From now on the pointer is read and moved through `pointer` in place of the window
  // system's (a test's stand-in).
  void ReadPointerThrough(std::unique_ptr<WindowPointer> pointer) { pointer_ = std::move(pointer); }

  // The sound path's counters (for the benchmarks).
  AudioReport Audio() const;
  uint64_t FramesPresented() const { return frames_presented_; }

 private:
  SdlHost(std::unique_ptr<SdlVideo> video, std::unique_ptr<SdlAudio> audio, std::unique_ptr<Screenshots> screenshots);
  void PollEvents(Machine& machine);
  // An event read from SDL: handed to its kind's handler, and the pacer told of the user's
  // doing; the window system's own events noted.
  void HandleEvent(Machine& machine, const SDL_Event& event);
  using EventHandler = void (SdlHost::*)(Machine& machine, const SDL_Event& event);
  // The handler of each kind of event the user's doing brings; none for the others.
  static EventHandler HandlerOf(uint32_t type);
  // SDL's quit: the last window's close button, or the desktop session ending.
  void OnQuit(Machine& machine, const SDL_Event& event);
  // The window closed, or changed: drawn again for its size as it now is.
  void OnWindowEvent(Machine& machine, const SDL_Event& event);
  // The pointer moved: to the program in driver units, unless it is the echo of a warp; a
  // finger's to the target it is near (GuideTapsTo).
  void OnMotion(Machine& machine, const SDL_Event& event);
  // A button down or up; a click made between two service points is held until the next.
  void OnButton(Machine& machine, const SDL_Event& event);
  // A finger on the screen, whose pointing SDL also gives as the mouse's (its motion and left
  // button, marked as the touch's).
  void OnFinger(Machine& machine, const SDL_Event& event);
  // The latest pointing was a finger's or a mouse's: the game's arrow is drawn only for a
  // mouse (a finger needs none, and one left standing where the finger was looks like a mouse).
  void PointedBy(bool finger);
  // Alt+Enter and F12 for the host, every other key for the program.
  void OnKeyDown(Machine& machine, const SDL_Event& event);
  // Text typed, as the program's characters.
  void OnText(Machine& machine, const SDL_Event& event);
  void Activity() { pacer_.Activity(emulated_now_); }
  // The window or the process was told to end from outside: the program ends as by the
  // close button.
  void CheckOutsideEnd(Machine& machine);
  void PowerOff(Machine& machine);

  std::unique_ptr<SdlVideo> video_;
  std::unique_ptr<SdlAudio> audio_;  // none when there is no audio device
  std::unique_ptr<Screenshots> screenshots_;
  std::unique_ptr<WindowPointer> pointer_;
  std::optional<PinMarks> pin_marks_;
  std::optional<TouchTargets> tap_targets_;
  bool tap_targets_shown_ = false;  // the frame shown last has them
  std::vector<uint8_t> marked_pixels_;  // the frame with its pins shaped
  std::optional<WindowSettings> window_left_;
  Pacer pacer_;
  EmuTime emulated_now_{0};  // the machine's clock at the latest sync
  Pacer::Clock::time_point last_poll_{};
  bool closed_ = false;
  uint8_t buttons_ = 0;  // bit 0 left, 1 right, 2 middle
  uint8_t pressed_since_sync_ = 0;  // buttons that went down since the program last ran
  uint8_t pending_release_ = 0;     // and came up again before it could see them
  KeyReader keys_;
  std::optional<std::pair<int, int>> warped_to_;  // where MovePointer put the host pointer
  // Where the host pointer was seen or put last, forgotten at any change of the window: what
  // the host goes by where the window system cannot tell where its pointer is.
  std::optional<std::pair<int, int>> pointer_at_;
  uint64_t frames_presented_ = 0;
};

}  // namespace hexavarion
