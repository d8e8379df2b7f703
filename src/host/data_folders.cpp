#include "host/data_folders.h"

#include <system_error>

namespace hexavarion {

std::vector<std::filesystem::path> DataFolders(const std::filesystem::path& executable_folder) {
  std::vector<std::filesystem::path> folders{std::filesystem::path(".")};
  if (executable_folder.empty()) return folders;
  for (const std::filesystem::path& candidate :
       {executable_folder / "data", executable_folder / ".." / "share" / "hexavarion"}) {
    std::error_code error;
    if (std::filesystem::is_directory(candidate, error)) folders.push_back(candidate.lexically_normal());
  }
  return folders;
}

std::filesystem::path ExecutableFolder() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return executable.parent_path();
}

}  // namespace hexavarion
