#pragma once
// A path as the UTF-8 text the program's messages are in (on Windows a path's string() would
// be in the system's code page, and fail on a name that code page cannot spell).
#include <filesystem>
#include <string>

namespace hexavarion {

inline std::string PathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace hexavarion
