#include "host/sdl/process_data_search.h"

#include <SDL.h>

#include "host/session/dos_environment.h"
#include "host/session/version.h"
#include "machine/files.h"

namespace hexavarion {

DataSearch ProcessDataSearch(const std::optional<std::filesystem::path>& data_dir) {
  DataSearch search;
  search.data_dir = data_dir;
  if (char* base = SDL_GetBasePath()) {
    // SDL answers in UTF-8; a char string would be read in the system's code page on Windows.
    search.executable_folder = PathFromText(base);
    SDL_free(base);
  }
  search.data_variable = ProcessEnvironment("HEXAVARION_DATA");
  search.xdg_data_dirs = ProcessEnvironment("XDG_DATA_DIRS");
  search.from_executable = kDataFolderFromExecutable;
  search.installed = kInstalledDataFolder;
  return search;
}

}  // namespace hexavarion
