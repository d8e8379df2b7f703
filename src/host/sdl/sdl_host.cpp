#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "host/session/dos_environment.h"
#include "host/sdl/ending_signals.h"
#include "host/sdl/event_wait.h"
#include "host/sdl/sdl_keys.h"
#include "host/sdl/window_icon.h"
#include "host/sdl/window_system.h"

namespace hexavarion {

namespace {

// SDL's button numbers to the driver's button bits.
uint8_t ButtonBit(uint8_t sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT: return 1 << 0;
    case SDL_BUTTON_RIGHT: return 1 << 1;
    case SDL_BUTTON_MIDDLE: return 1 << 2;
    default: return 0;
  }
}

// SDL falls back to its invisible drivers when there is no display; a window nobody sees is
// no window, unless the user asked for that driver by name.
bool HasDisplay() {
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  if (requested && *requested) return true;
  return driver != "offscreen" && driver != "dummy";
}

// The pointer of the window system the window is on.
class SdlPointer : public WindowPointer {
 public:
  explicit SdlPointer(SDL_Window* window) : window_(window) {}
  bool OverWindow() const override { return SDL_GetMouseFocus() == window_; }
  std::optional<std::pair<int, int>> Position() const override { return RealPointerPosition(window_); }
  void Warp(std::pair<int, int> at) override { SDL_WarpMouseInWindow(window_, at.first, at.second); }

 private:
  SDL_Window* window_;
};

volatile std::sig_atomic_t ending_signal = 0;

// SIGTERM and SIGINT mark the program for its end, which comes at the next service point
// (at most a few milliseconds later) through the same way as the close button.
void OnEndingSignal(int signal) { ending_signal = signal; }

}  // namespace

std::unique_ptr<SdlHost> SdlHost::Open(const Options& options, const WindowSettings& window, std::string& error) {
  // The window's class (and app id), which the desktop entry's StartupWMClass names, also
  // when the executable was renamed; a class the user set stays.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", "hexavarion", 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", "hexavarion", 0);
  // The window is drawn by the CPU straight into the X server's image: no OpenGL behind the
  // window surface, which on a machine without a GPU costs far more than it saves.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The signals are ours (SDL's own would turn them into the close button's status 0).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  CatchEndingSignals(&OnEndingSignal);
  WatchWindowSystem();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display to open a window on: ") + SDL_GetError();
    return nullptr;
  }
  if (!HasDisplay()) {
    SDL_Quit();
    error = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY leads to one)";
    return nullptr;
  }
  std::unique_ptr<SdlVideo> video = SdlVideo::Open(window, error);
  if (!video) {
    SDL_Quit();
    return nullptr;
  }
  SetWindowIcon(video->Window());
  std::unique_ptr<SdlAudio> audio;
  if (options.audio) {
    std::string audio_error;
    audio = SdlAudio::Open(audio_error);
    if (!audio) std::cerr << "hexavarion: no sound: " << audio_error << '\n';
  }
  SDL_StartTextInput();
  return std::unique_ptr<SdlHost>(new SdlHost(std::move(video), std::move(audio), Screenshots::Open()));
}

SdlHost::SdlHost(std::unique_ptr<SdlVideo> video, std::unique_ptr<SdlAudio> audio, std::unique_ptr<Screenshots> screenshots)
    : video_(std::move(video)),
      audio_(std::move(audio)),
      screenshots_(std::move(screenshots)),
      pointer_(std::make_unique<SdlPointer>(video_->Window())) {}

SdlHost::~SdlHost() {
  Shutdown();
  video_.reset();
  // After a window destroyed from outside, SDL's shutdown would speak of it to the window
  // system again and meet an error that ends the process with status 1: the process ends
  // without it, the window system cleaning up after its client. The audio device left open
  // at the end (see Shutdown) is left to the process's end too.
  if (!WindowLost()) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlHost::Shutdown() {
  if (video_ && !WindowLost() && !window_left_) window_left_ = video_->Left();
  if (video_) video_->Hide();
  if (audio_) audio_->LeaveAtProgramEnd();
  audio_.reset();
}

int SdlHost::EndingSignal() const { return ending_signal; }

void SdlHost::PowerOff(Machine& machine) {
  closed_ = true;
  machine.HostPowerOff();
}

void SdlHost::CheckOutsideEnd(Machine& machine) {
  if (closed_) return;
  if (ending_signal != 0) {
    PowerOff(machine);
  } else if (WindowLost()) {
    std::cerr << "hexavarion: the window was closed from outside\n";
    PowerOff(machine);
  }
}

void SdlHost::Sync(Machine& machine) {
  if (audio_) audio_->ServicePointPassed();
  // The program has run since the last sync: a button it has now seen held may go up.
  if (pending_release_ != 0) {
    buttons_ = static_cast<uint8_t>(buttons_ & ~pending_release_);
    machine.HostMouseButtons(buttons_);
  }
  pending_release_ = 0;
  pressed_since_sync_ = 0;
  emulated_now_ = machine.Now();
  CheckOutsideEnd(machine);
  const Pacer::Clock::time_point now = Pacer::Clock::now();
  if (now - last_poll_ >= kPollPeriod) PollEvents(machine);
  video_->Settle();
  if (pacer_.Ahead(emulated_now_, now) < pacer_.LeadAllowed(emulated_now_)) return;
  // Wait until real time has caught up; an event (a movement, a key, the close button) ends
  // the wait at once, so input is handed over as it comes.
  while (!closed_) {
    const std::chrono::nanoseconds ahead = pacer_.Ahead(emulated_now_, Pacer::Clock::now());
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(ahead);
    if (wait.count() <= 0) return;
    SDL_Event event;
    if (WaitForEvent(event, wait)) {
      HandleEvent(machine, event);
      PollEvents(machine);
    }
    last_poll_ = Pacer::Clock::now();
    CheckOutsideEnd(machine);
  }
}

void SdlHost::PollEvents(Machine& machine) {
  last_poll_ = Pacer::Clock::now();
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(machine, event);
  CheckOutsideEnd(machine);
}

void SdlHost::HandleEvent(Machine& machine, const SDL_Event& event) {
  if (event.type == SDL_SYSWMEVENT) {
    NoteWindowSystemEvent(event);
    return;
  }
  const EventHandler handler = HandlerOf(event.type);
  if (!handler) return;
  // The user did something: the program answers in step with real time.
  Activity();
  (this->*handler)(machine, event);
}

SdlHost::EventHandler SdlHost::HandlerOf(uint32_t type) {
  switch (type) {
    case SDL_QUIT: return &SdlHost::OnQuit;
    case SDL_WINDOWEVENT: return &SdlHost::OnWindowEvent;
    case SDL_MOUSEMOTION: return &SdlHost::OnMotion;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return &SdlHost::OnButton;
    case SDL_FINGERDOWN: return &SdlHost::OnFinger;
    case SDL_KEYDOWN: return &SdlHost::OnKeyDown;
    case SDL_TEXTINPUT: return &SdlHost::OnText;
    default: return nullptr;
  }
}

void SdlHost::OnQuit(Machine& machine, const SDL_Event&) { PowerOff(machine); }

void SdlHost::OnWindowEvent(Machine& machine, const SDL_Event& event) {
  // Moved, resized, made full screen or back, shown, focused, entered or left: the pointer
  // may now be at another place in the window than where it was seen.
  pointer_at_.reset();
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      PowerOff(machine);
      return;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      video_->Redraw();
      return;
    default:
      return;
  }
}

void SdlHost::OnMotion(Machine& machine, const SDL_Event& event) {
  const bool finger = event.motion.which == SDL_TOUCH_MOUSEID;
  // The echo of our own warp changes nothing; any later movement is the user's. A warp moves
  // the mouse's pointer, so its echo is never a finger's.
  const std::pair<int, int> at{event.motion.x, event.motion.y};
  pointer_at_ = at;
  if (!finger && warped_to_ && *warped_to_ == at) {
    warped_to_.reset();
    return;
  }
  warped_to_.reset();
  PointedBy(finger);
  std::pair<int, int> units = video_->DriverUnitsAt(at.first, at.second);
  if (finger && tap_targets_ && tap_targets_shown_) units = TapLanding(*tap_targets_, units);
  machine.HostMouseMoved(units.first, units.second);
}

void SdlHost::OnButton(Machine& machine, const SDL_Event& event) {
  const uint8_t bit = ButtonBit(event.button.button);
  if (bit == 0) return;
  if (event.button.which == SDL_TOUCH_MOUSEID) PointedBy(true);
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    buttons_ = static_cast<uint8_t>(buttons_ | bit);
    pressed_since_sync_ = static_cast<uint8_t>(pressed_since_sync_ | bit);
  } else if ((pressed_since_sync_ & bit) != 0) {
    // Pressed and released before the program ran: the release waits a service point so
    // the program's polls see the click (the driver has no queue of clicks).
    pending_release_ = static_cast<uint8_t>(pending_release_ | bit);
    return;
  } else {
    buttons_ = static_cast<uint8_t>(buttons_ & ~bit);
  }
  machine.HostMouseButtons(buttons_);
}

void SdlHost::OnFinger(Machine&, const SDL_Event&) { PointedBy(true); }

void SdlHost::PointedBy(bool finger) {
  if (!WindowLost()) video_->ShowPointer(!finger);
}

void SdlHost::OnKeyDown(Machine& machine, const SDL_Event& event) {
  const SDL_KeyboardEvent& key = event.key;
  if (IsFullscreenToggle(key.keysym)) {
    if (key.repeat == 0) video_->ToggleFullscreen();
    return;
  }
  if (IsScreenshotKey(key.keysym)) {
    if (key.repeat == 0) screenshots_->Take(video_->PictureRgb());
    return;
  }
  for (const Key& typed : keys_.Press(key.keysym)) machine.HostKeyTyped(typed);
}

void SdlHost::OnText(Machine& machine, const SDL_Event& event) {
  for (const Key& key : keys_.Text(event.text.text)) machine.HostKeyTyped(key);
}

void SdlHost::Present(const Frame& frame) {
  if (WindowLost()) return;
  Activity();
  ++frames_presented_;
  if (tap_targets_) tap_targets_shown_ = TargetsShown(*tap_targets_, frame);
  if (!pin_marks_ || !frame.graphics) {
    video_->Present(frame);
    return;
  }
  marked_pixels_.assign(frame.pixels.begin(), frame.pixels.end());
  ShapePins(marked_pixels_, *pin_marks_);
  Frame marked = frame;
  marked.pixels = marked_pixels_;
  video_->Present(marked);
}

void SdlHost::PlayAudio(const AudioChunk& chunk) {
  pacer_.Sound(emulated_now_);
  if (audio_) audio_->Play(chunk);
}

void SdlHost::MovePointer(const PointerState& pointer) {
  // Only a pointer that is over the window follows the program: one elsewhere on the desktop
  // is the user's, and comes back into the window through its own movement.
  if (!pointer_->OverWindow()) return;
  const std::pair<int, int> at = video_->WindowPositionOf(pointer.x, pointer.y);
  // The menu parks the pointer again at every poll while the button is held, hundreds of
  // times a click: the real pointer is moved only when it is not there already. Under Wine
  // each move grabs the pointer to the root window for a moment, and a release that came
  // during one of so many went to the desktop: the game saw the button held through the
  // next click, and took neither. Where the pointer is, is asked of the window system each
  // time (a window moved under a pointer at rest, another client's grab or a warp that did
  // not land leave no event to say so); only where it cannot tell does the host go by what
  // it last saw or did.
  const std::optional<std::pair<int, int>> real = pointer_->Position();
  if ((real ? real : pointer_at_) == at) return;
  pointer_at_ = at;
  warped_to_ = at;
  pointer_->Warp(at);
}

std::optional<std::string> SdlHost::Environment(std::string_view name) const { return DosEnvironment(name); }

double SdlHost::SecondsSinceMidnight() const {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto hundredths =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000 / 10;
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + hundredths / 100.0;
}

void SdlHost::Diagnostic(std::string_view line) { std::cerr << line << '\n'; }

AudioReport SdlHost::Audio() const { return audio_ ? audio_->Report() : AudioReport{}; }

}  // namespace hexavarion
