#pragma once
// The real host: an SDL window, the audio device, the mouse and the keyboard, real time.
#include <optional>
#include <string>

#include "machine/host.h"
#include "machine/machine.h"

namespace hexavarion {

class SdlHost : public Host {
 public:
  // Opens the window; gives nothing (with the reason in `error`) when there is no display.
  static std::optional<SdlHost> Open(std::string& error);

  void Sync(Machine& machine) override;
  void Present(const Frame& frame) override;
  void PlayAudio(const AudioChunk& chunk) override;
  void MovePointer(const PointerState& pointer) override;
  std::optional<std::string> Environment(std::string_view name) const override;
  double SecondsSinceMidnight() const override;
  void Diagnostic(std::string_view line) override;
};

}  // namespace hexavarion
