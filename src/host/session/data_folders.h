#pragma once
// Where the game's data files are looked for, so that it starts from a build tree, from any
// installed layout (Debian's games folders included) and from an installed tree that was
// moved as a whole.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hexavarion {

struct DataSearch {
  std::optional<std::filesystem::path> data_dir;  // --data-dir
  std::filesystem::path executable_folder;        // empty when it cannot be told
  std::optional<std::string> data_variable;       // HEXAVARION_DATA
  std::optional<std::string> xdg_data_dirs;       // XDG_DATA_DIRS
  // The installed data folder relative to the executable's, and absolute.
  std::filesystem::path from_executable;
  std::filesystem::path installed;
};

// The folders in the order they are searched, each once: --data-dir, the current directory,
// $HEXAVARION_DATA, data/ beside the executable (the build tree), the installed data folder
// relative to the executable, the installed data folder, then hexavarion/ under each
// absolute folder of $XDG_DATA_DIRS (/usr/local/share:/usr/share when unset or empty).
// Folders that do not exist are kept: the list is also what a missing file's report names.
std::vector<std::filesystem::path> DataFolders(const DataSearch& search);

// The folder beside the data files that holds the pictures with colour marks (the pegs'
// numerals, the legend's pin shapes), made by tools/ like the others.
inline constexpr std::string_view kColourMarksFolder = "colour-marks";

// The folders with colour marks on: each folder's colour-marks/ just before the folder, so
// that a picture with marks is found wherever its plain one would be, and every other file
// as before.
std::vector<std::filesystem::path> WithColourMarks(const std::vector<std::filesystem::path>& folders);

}  // namespace hexavarion
