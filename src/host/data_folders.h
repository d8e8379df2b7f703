#pragma once
// Where the game's data files are looked for: the current directory first, then the data
// folder found from where the executable stands, so the game starts from anywhere and an
// installed copy can be moved. No absolute path is compiled in.
#include <filesystem>
#include <vector>

namespace hexavarion {

// The current directory, then <exe dir>/data (the build tree), then
// <exe dir>/../share/hexavarion (installed), those that exist.
std::vector<std::filesystem::path> DataFolders(const std::filesystem::path& executable_folder);

// The folder of the running executable; empty when it cannot be told.
std::filesystem::path ExecutableFolder();

}  // namespace hexavarion
