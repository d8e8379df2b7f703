// The process's environment on Windows, read in UTF-16 and given in UTF-8: the narrow
// environment is in the system's code page, where a folder named in another script loses
// its letters.
#include <windows.h>

#include <string>

#include "host/session/dos_environment.h"
#include "machine/files.h"

namespace hexavarion {

std::optional<std::string> ProcessEnvironment(std::string_view name) {
  const std::u16string wide_name = Utf16FromUtf8(name);
  const auto* key = reinterpret_cast<const wchar_t*>(wide_name.c_str());
  std::wstring value(256, L'\0');
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD length = GetEnvironmentVariableW(key, value.data(), static_cast<DWORD>(value.size()));
    if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    if (length < value.size()) {
      value.resize(length);
      break;
    }
    value.resize(length);  // the size needed, its terminating zero included
  }
  return Utf8FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(value.data()), value.size()));
}

}  // namespace hexavarion
