// A user's folders as the XDG conventions place them.
#include "host/sdl/user_folders.h"

#include <fstream>
#include <iterator>
#include <string>

#include "host/session/dos_environment.h"
#include "host/session/xdg_folders.h"

namespace hexavarion {

std::optional<std::filesystem::path> SettingsFolder() { return XdgSettingsFolder(ProcessEnvironment); }

std::optional<std::filesystem::path> ScreenshotFolder() {
  std::string user_dirs;
  if (const std::optional<std::filesystem::path> file = XdgUserDirsFile(ProcessEnvironment)) {
    std::ifstream in(*file, std::ios::binary);
    user_dirs.assign(std::istreambuf_iterator<char>(in), {});
  }
  return XdgPicturesFolder(ProcessEnvironment, user_dirs);
}

}  // namespace hexavarion
