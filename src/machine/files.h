#pragma once
// DOS file access as the game uses it: files opened by a bare name, matched without regard
// to letter case, read only. Names are looked up in the current directory first, then in
// the data folders the machine was given.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hexavarion {

// A path as UTF-8 text, for messages and for comparing names, on every system and whatever
// the name: on Windows its UTF-16 converted, elsewhere its bytes as they are. Never throws
// (std::filesystem's own conversions throw on Windows for a name that is not valid UTF-16).
std::string PathText(const std::filesystem::path& path);
// A path from UTF-8 text (the command line, the environment, SDL's answers): on Windows made
// UTF-16, elsewhere the bytes as they are. Never throws.
std::filesystem::path PathFromText(std::string_view text);
// The conversions behind them: a lone surrogate, or a byte that is not part of a UTF-8
// sequence, becomes U+FFFD, so every name still reads as text.
std::string Utf8FromUtf16(std::u16string_view units);
std::u16string Utf16FromUtf8(std::string_view text);

class FileLookup {
 public:
  explicit FileLookup(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {}
  // The path of the file named `name` in the first folder that holds it, case ignored: in a
  // folder that holds several spellings of it, the exact spelling, else the first spelling
  // in byte order ("ZERLIN.PAL" before "Zerlin.pal" before "zerlin.pal").
  // A name with a directory part or a drive is never looked up: asset names are bare.
  std::optional<std::filesystem::path> Find(std::string_view name) const;

 private:
  std::vector<std::filesystem::path> folders_;
};

// An open file: its bytes, read whole when it was opened (the game's files are small).
class DosFile {
 public:
  explicit DosFile(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  uint32_t Size() const { return static_cast<uint32_t>(bytes_.size()); }
  // Copies up to out.size() bytes from `position`; gives the number copied (0 past the end).
  size_t ReadAt(uint32_t position, std::span<uint8_t> out) const;
  std::span<const uint8_t> Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// A file opened by name: its bytes, or nothing, and then whether it is missing or was found
// but could not be read (no permission, a read error: DOS's "Device I/O error", not "File
// not found").
struct OpenedFile {
  std::optional<DosFile> file;
  bool unreadable = false;
};

}  // namespace hexavarion
