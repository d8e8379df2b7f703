#include "machine/files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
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

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c) {
  auto byte = [&out](uint32_t b) { out.push_back(static_cast<char>(b)); };
  if (c < 0x80) {
    byte(c);
  } else if (c < 0x800) {
    byte(0xC0 | (c >> 6));
    byte(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    byte(0xE0 | (c >> 12));
    byte(0x80 | ((c >> 6) & 0x3F));
    byte(0x80 | (c & 0x3F));
  } else {
    byte(0xF0 | (c >> 18));
    byte(0x80 | ((c >> 12) & 0x3F));
    byte(0x80 | ((c >> 6) & 0x3F));
    byte(0x80 | (c & 0x3F));
  }
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
    return;
  }
  c -= 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
}

}  // namespace

char32_t NextCodePoint(std::string_view text, size_t& i) {
  const auto lead = static_cast<uint8_t>(text[i++]);
  if (lead < 0x80) return lead;
  const int length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xC2 && lead <= 0xDF ? 2 : 0;
  if (length == 0 || i + static_cast<size_t>(length - 1) > text.size()) return kReplacement;
  char32_t c = lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const auto next = static_cast<uint8_t>(text[i + static_cast<size_t>(k - 1)]);
    if ((next & 0xC0) != 0x80) return kReplacement;
    c = (c << 6) | (next & 0x3F);
  }
  constexpr std::array<char32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[static_cast<size_t>(length)] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kReplacement;
  i += static_cast<size_t>(length - 1);
  return c;
}

std::string ShownText(std::string_view text, size_t most) {
  // Appends the character at `i` as it is shown, moving past it: itself when it is printable
  // and whole (a byte that begins no whole sequence decodes as U+FFFD, one byte long), else
  // its bytes escaped.
  auto show = [&text](size_t& i, std::string& out) {
    const size_t start = i;
    const char32_t c = NextCodePoint(text, i);
    const bool malformed = c == kReplacement && i - start == 1;
    if (!malformed && c >= 0x20 && (c < 0x7F || c > 0x9F)) {
      out.append(text.substr(start, i - start));
      return;
    }
    for (size_t k = start; k < i; ++k) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(static_cast<uint8_t>(text[k])));
      out += hex;
    }
  };
  size_t characters = 0;
  for (size_t i = 0; i < text.size(); ++characters) NextCodePoint(text, i);
  const size_t kept = characters <= most ? characters : most / 2;
  std::string out;
  size_t i = 0;
  for (size_t n = 0; n < kept; ++n) show(i, out);
  if (kept == characters) return out;
  out += "...";
  for (size_t n = kept; n < characters - kept; ++n) NextCodePoint(text, i);
  while (i < text.size()) show(i, out);
  return out;
}

std::string ShownPath(const std::filesystem::path& path) { return ShownText(PathText(path), kShownPathCharacters); }

std::string Utf8FromUtf16(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{units[++i]} - 0xDC00));
    } else {
      AppendUtf8(out, high || low ? kReplacement : char32_t{unit});
    }
  }
  return out;
}

std::u16string Utf16FromUtf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) AppendUtf16(out, NextCodePoint(text, i));
  return out;
}

std::string PathText(const std::filesystem::path& path) {
  const std::filesystem::path::string_type& native = path.native();
  if constexpr (sizeof(std::filesystem::path::value_type) == sizeof(char16_t)) {
    // Windows: wchar_t holds UTF-16.
    return Utf8FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(native.data()), native.size()));
  } else {
    return std::string(native.begin(), native.end());
  }
}

std::filesystem::path PathFromText(std::string_view text) {
  if constexpr (sizeof(std::filesystem::path::value_type) == sizeof(char16_t)) {
    const std::u16string units = Utf16FromUtf8(text);
    return std::filesystem::path::string_type(units.begin(), units.end());
  } else {
    return std::filesystem::path::string_type(text.begin(), text.end());
  }
}

std::optional<std::filesystem::path> FileLookup::Find(std::string_view name) const {
  if (!IsBareName(name)) return std::nullopt;
  for (const std::filesystem::path& folder : folders_) {
    std::error_code error;
    const std::filesystem::path exact = folder / PathFromText(name);
    if (std::filesystem::is_regular_file(exact, error)) return exact;
    // Of several spellings of the name (a folder copied from a case-sensitive system may hold
    // both "zerlin.pal" and "Zerlin.pal"), the first in byte order, whatever order the
    // directory lists them in.
    std::optional<std::filesystem::path> first;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      const std::string spelling = PathText(it->path().filename());
      std::error_code kind_error;
      if (!SameNameIgnoringCase(spelling, name) || !it->is_regular_file(kind_error)) continue;
      if (!first || spelling < PathText(first->filename())) first = it->path();
    }
    if (first) return first;
  }
  return std::nullopt;
}

std::optional<DosFile> DosFile::Open(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  constexpr std::streamoff kGreatestSize = 0xFFFFFFFF;
  return DosFile(std::move(in), static_cast<uint32_t>(std::min(size, kGreatestSize)));
}

size_t DosFile::ReadAt(uint32_t position, std::span<uint8_t> out) const {
  if (position >= size_) return 0;
  const size_t count = std::min<size_t>(out.size(), size_ - position);
  in_.clear();
  if (!in_.seekg(position)) return 0;
  in_.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(count));
  return static_cast<size_t>(in_.gcount());
}

}  // namespace hexavarion
