#pragma once
// The player's own files, read with care and written whole. What comes from outside is
// untrusted: a small file (the settings, user-dirs.dirs) is read only when it is a regular
// file (a named pipe would block its reader for ever, /dev/zero never end) and only up to a
// size that makes sense for it. A file is written whole or not at all: under a name of its
// own beside its place, put on the disk, then renamed into place, so that a reader sees the
// old file or the new, never a part; what a write cut short (a kill, a power cut) left
// beside the file is removed by a later write.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace hexavarion {

// The most a small file of a few lines a person may have written, notes and all, holds.
inline constexpr size_t kSmallFileBytes = 16 * 1024;

struct SmallFile {
  bool there = false;   // false: there is no file of that name (nothing to tell)
  std::string text;     // what it holds, when read
  std::string problem;  // why a file that is there was left aside ("is larger than 16 KB"); empty when read
};

// Reads `file` whole when it is a regular file (or a symlink to one) of at most `most_bytes`.
SmallFile ReadSmallFile(const std::filesystem::path& file, size_t most_bytes = kSmallFileBytes);

// A write cut short leaves its new file, "NAME.DIGITS.new" beside the file NAME; a later write
// removes the ones this much older than itself. No write takes a thousandth of it, so another
// program's write in progress is never taken for one.
inline constexpr std::chrono::minutes kLeftoverAge{10};

// Replaces `file` with `bytes`, whole or not at all. Through a symlink (a dotfile manager's)
// the link's target is replaced and the link stays; the new file gets the permissions the old
// one had (a file of mode 600 stays 600); it is on the disk before it is renamed over the old
// one, and the rename is put on the disk after it; leftovers of writes of the file cut short
// are removed. Gives what went wrong, or an empty text.
std::string ReplaceFile(const std::filesystem::path& file, std::string_view bytes);

// Adds `bytes` to `folder` (which must be there) as a new file under the first of the names
// `name(1)`, `name(2)`, ... that no file holds, whole or not at all, so that two programs
// adding files to one folder at the same time never write into one. Leftovers of such
// writes cut short, whose names begin with `family` as all the names do, are removed.
struct AddedFile {
  std::filesystem::path file;
  std::string problem;  // what went wrong; empty when added
};
AddedFile AddFile(const std::filesystem::path& folder, std::string_view family, const std::function<std::string(int)>& name,
                  std::string_view bytes);

}  // namespace hexavarion
