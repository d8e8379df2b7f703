#include "machine/files.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

namespace hexavarion {
namespace {

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

bool IsBareName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos;
}

}  // namespace

std::optional<std::filesystem::path> FileLookup::Find(std::string_view name) const {
  if (!IsBareName(name)) return std::nullopt;
  for (const std::filesystem::path& folder : folders_) {
    std::error_code error;
    const std::filesystem::path exact = folder / name;
    if (std::filesystem::is_regular_file(exact, error)) return exact;
    // Of several spellings of the name (a folder copied from a case-sensitive system may hold
    // both "zerlin.pal" and "Zerlin.pal"), the first in byte order, whatever order the
    // directory lists them in.
    std::optional<std::filesystem::path> first;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      const std::string spelling = it->path().filename().string();
      std::error_code kind_error;
      if (!SameNameIgnoringCase(spelling, name) || !it->is_regular_file(kind_error)) continue;
      if (!first || spelling < first->filename().string()) first = it->path();
    }
    if (first) return first;
  }
  return std::nullopt;
}

size_t DosFile::ReadAt(uint32_t position, std::span<uint8_t> out) const {
  if (position >= bytes_.size()) return 0;
  const size_t count = std::min(out.size(), bytes_.size() - position);
  std::copy_n(bytes_.begin() + position, count, out.begin());
  return count;
}

}  // namespace hexavarion
