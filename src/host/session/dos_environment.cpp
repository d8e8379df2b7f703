#include "host/session/dos_environment.h"

namespace hexavarion {

std::optional<std::string> DosEnvironment(std::string_view name, const EnvironmentLookup& process) {
  if (std::optional<std::string> value = process(name)) return value;
  if (name == "BLASTER") return std::string(kDefaultBlaster);
  return std::nullopt;
}

}  // namespace hexavarion
