// A user's folders as the XDG conventions place them.
#include "host/sdl/user_folders.h"

#include "host/session/dos_environment.h"
#include "host/session/whole_files.h"
#include "host/session/xdg_folders.h"
#include "machine/files.h"

namespace hexavarion {

std::optional<std::filesystem::path> SettingsFolder() { return XdgSettingsFolder(ProcessEnvironment); }

ScreenshotPlace ScreenshotFolder() {
  ScreenshotPlace place;
  std::string user_dirs;
  if (const std::optional<std::filesystem::path> file = XdgUserDirsFile(ProcessEnvironment)) {
    SmallFile read = ReadSmallFile(*file);
    if (!read.problem.empty()) place.problem = "the folders file " + ShownPath(*file) + " " + read.problem + "; left aside";
    user_dirs = std::move(read.text);
  }
  place.folder = XdgPicturesFolder(ProcessEnvironment, user_dirs);
  return place;
}

}  // namespace hexavarion
