#pragma once
// Text files read a line at a time, whatever their line ends (a file edited on Windows ends
// its lines in CR LF).
#include <string_view>

namespace hexavarion {

// The first line of `text` without its line end; `text` goes on after it.
inline std::string_view TakeLine(std::string_view& text) {
  const size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace hexavarion
