#include "host/session/data_folders.h"

#include <algorithm>
#include <string_view>

#include "machine/files.h"

namespace hexavarion {

std::vector<std::filesystem::path> DataFolders(const DataSearch& search) {
  std::vector<std::filesystem::path> folders;
  auto add = [&folders](const std::filesystem::path& folder) {
    if (folder.empty()) return;
    const std::filesystem::path normal = folder.lexically_normal();
    if (std::ranges::find(folders, normal) == folders.end()) folders.push_back(normal);
  };
  if (search.data_dir) add(*search.data_dir);
  add(".");
  if (search.data_variable) add(PathFromText(*search.data_variable));
  if (!search.executable_folder.empty()) {
    add(search.executable_folder / "data");
    if (!search.from_executable.empty()) add(search.executable_folder / search.from_executable);
  }
  add(search.installed);
  const std::string xdg = search.xdg_data_dirs.value_or("");
  std::string_view dirs = xdg.empty() ? std::string_view("/usr/local/share:/usr/share") : std::string_view(xdg);
  while (!dirs.empty()) {
    const size_t colon = dirs.find(':');
    const std::filesystem::path dir = PathFromText(dirs.substr(0, colon));
    // Relative entries are not to be used.
    if (dir.is_absolute()) add(dir / "hexavarion");
    dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
  }
  return folders;
}

std::vector<std::filesystem::path> WithColourMarks(const std::vector<std::filesystem::path>& folders) {
  std::vector<std::filesystem::path> marked;
  for (const std::filesystem::path& folder : folders) {
    marked.push_back(folder / kColourMarksFolder);
    marked.push_back(folder);
  }
  return marked;
}

}  // namespace hexavarion
