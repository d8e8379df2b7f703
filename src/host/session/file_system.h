#pragma once
// Where a platform does its part in writing a file whole (whole_files.h): a new file made and
// put on the disk, a name taken only while no file holds it, the platform's line end. Each
// platform folder fills it in (posix/, windows/).
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace hexavarion {

// Makes the file `path`, which must not be there yet (std::errc::file_exists when a file, a
// folder or a symlink has the name), holding `bytes`, and returns once they are on the disk
// (POSIX's fsync, Windows' FlushFileBuffers), so that a rename of it after a power cut finds
// them there. The file gets `permissions` where the platform keeps them (POSIX; Windows
// keeps none of them in a file), or with none the usual ones of a new file (0666 less the
// umask). On failure nothing is left under the name.
std::error_code WriteNewFile(const std::filesystem::path& path, std::string_view bytes,
                             std::optional<std::filesystem::perms> permissions);

// Gives the file `from` the name `to` in one step, unless a file already holds it
// (std::errc::file_exists, and `from` stays as it was): of two programs renaming their files
// to one name at the same time, one gets it and the other is told.
std::error_code RenameIfFree(const std::filesystem::path& from, const std::filesystem::path& to);

// Puts what was renamed into `folder` on the disk, as WriteNewFile does the file's bytes
// (POSIX: fsync of the folder; nothing on Windows, whose file system journals its names).
void SyncFolder(const std::filesystem::path& folder);

// How this platform's text files end their lines, as its editors expect: CR LF on Windows,
// LF elsewhere. Text files are read with either everywhere (text_lines.h).
std::string_view TextLineEnd();

}  // namespace hexavarion
