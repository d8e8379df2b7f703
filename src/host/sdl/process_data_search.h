#pragma once
// Where this process looks for its data files: its environment, its executable's folder (from
// SDL), the folders compiled in.
#include <filesystem>
#include <optional>

#include "host/session/data_folders.h"

namespace hexavarion {

DataSearch ProcessDataSearch(const std::optional<std::filesystem::path>& data_dir);

}  // namespace hexavarion
