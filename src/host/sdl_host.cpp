// Placeholder until the real host lands.
#include "host/sdl_host.h"

#include <SDL.h>

#include <cstdlib>
#include <iostream>

namespace hexavarion {

std::optional<SdlHost> SdlHost::Open(std::string&) { return SdlHost{}; }
void SdlHost::Sync(Machine&) {}
void SdlHost::Present(const Frame&) {}
void SdlHost::PlayAudio(const AudioChunk&) {}
void SdlHost::MovePointer(const PointerState&) {}
std::optional<std::string> SdlHost::Environment(std::string_view name) const {
  const char* value = std::getenv(std::string(name).c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}
double SdlHost::SecondsSinceMidnight() const { return 0; }
void SdlHost::Diagnostic(std::string_view line) { std::cerr << line << '\n'; }

}  // namespace hexavarion
