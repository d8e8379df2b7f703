// The process's environment on a POSIX system: its bytes, UTF-8 on any system of today.
#include <cstdlib>

#include "host/session/dos_environment.h"

namespace hexavarion {

std::optional<std::string> ProcessEnvironment(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

}  // namespace hexavarion
