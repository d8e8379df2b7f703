#include "host/session/dos_environment.h"

#include <cstdlib>

namespace hexavarion {

std::optional<std::string> ProcessEnvironment(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> DosEnvironment(std::string_view name, const EnvironmentLookup& process) {
  if (std::optional<std::string> value = process(name)) return value;
  if (name == "BLASTER") return std::string(kDefaultBlaster);
  return std::nullopt;
}

}  // namespace hexavarion
