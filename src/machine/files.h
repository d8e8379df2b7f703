#pragma once
// DOS file access as the game uses it: files opened by a bare name, matched without regard
// to letter case, read only. Names are looked up in the current directory first, then in
// the data folders the machine was given. And text as every layer above shows it: names and
// other text from outside in UTF-8, read strictly, and made safe to print.
#include <cstdint>
#include <filesystem>
#include <fstream>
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

// The one UTF-8 decoder, strict: the code point of the sequence at `text[i]`, with `i` moved
// past it; U+FFFD, with `i` moved past one byte, where the byte there does not begin a whole
// sequence of the shortest form for a code point up to U+10FFFF that is not a surrogate (an
// overlong form, a surrogate, a sequence cut short, a stray continuation byte). `i` must be
// less than text.size().
char32_t NextCodePoint(std::string_view text, size_t& i);

// How many characters of outside text a message shows: enough for any line a person wrote
// to tell what is wrong with it, short enough for one line of a terminal's scrollback. A path
// is shown longer, since the player needs all of it to find the file it names.
inline constexpr size_t kShownCharacters = 160;
inline constexpr size_t kShownPathCharacters = 1024;

// Text from outside (a line of a file, a path, an environment variable's value) as a message
// shows it: every character that is not printable (the controls: NUL, BEL, CR, ESC and the
// rest below space, DEL, and the C1 controls U+0080 to U+009F) and every byte that is not
// UTF-8 written as \x1b and the like, so that the text can neither drive the terminal (its
// title, its colours, a clear screen) nor break the message's line; longer than `most`
// characters, cut in the middle to its first and last characters around "...".
std::string ShownText(std::string_view text, size_t most = kShownCharacters);
// A path as a message shows it: ShownText of its PathText, up to kShownPathCharacters.
std::string ShownPath(const std::filesystem::path& path);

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

// An open file, read where the program reads it, as DOS reads a file: a file of any size costs
// only what the program takes of it (an image's header and 64 KiB, a sound a buffer at a time).
class DosFile {
 public:
  // The file at `path` opened for reading; nothing when it cannot be.
  static std::optional<DosFile> Open(const std::filesystem::path& path);
  // Its size when it was opened; a file of 4 GiB or more, beyond what DOS's 32-bit sizes
  // hold, reads as 4 GiB less a byte long.
  uint32_t Size() const { return size_; }
  // Copies up to out.size() bytes from `position`; gives the number copied (0 past the end,
  // and fewer where the file could not be read on).
  size_t ReadAt(uint32_t position, std::span<uint8_t> out) const;

 private:
  DosFile(std::ifstream in, uint32_t size) : in_(std::move(in)), size_(size) {}
  mutable std::ifstream in_;  // reading moves its position, which nothing else sees
  uint32_t size_ = 0;
};

// A file opened by name: its bytes, or nothing, and then whether it is missing or was found
// but could not be read (no permission, a read error: DOS's "Device I/O error", not "File
// not found").
struct OpenedFile {
  std::optional<DosFile> file;
  bool unreadable = false;
};

}  // namespace hexavarion
