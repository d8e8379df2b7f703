#pragma once
// The DOS environment of the emulated PC. The PC was set up for its sound card (port 220h,
// IRQ 5, DMA channel 1, a card of type 4), so BLASTER holds that from the start; a variable
// the process's own environment sets (even to an empty or a wrong value) goes in unchanged,
// so every answer the game gives to a bad setting can still be seen.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hexavarion {

inline constexpr std::string_view kDefaultBlaster = "A220 I5 D1 T4";

using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process's environment variable in UTF-8, or nothing when it is not set. Read by each
// platform its own way (on Windows in UTF-16, since its narrow environment is in the
// system's code page and loses every letter outside it).
std::optional<std::string> ProcessEnvironment(std::string_view name);

// The emulated environment's variable: the process's when set, else the PC's own.
std::optional<std::string> DosEnvironment(std::string_view name, const EnvironmentLookup& process = ProcessEnvironment);

}  // namespace hexavarion
