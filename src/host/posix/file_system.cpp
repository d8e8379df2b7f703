// Files written whole on a POSIX system: made with O_EXCL, put on the disk with fsync, a name
// taken by a hard link, which fails while any file holds the name.
#include "host/session/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace hexavarion {
namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

}  // namespace

std::error_code WriteNewFile(const std::filesystem::path& path, std::string_view bytes,
                             std::optional<std::filesystem::perms> permissions) {
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (file < 0) return LastError();
  // A file system that keeps no permissions (FAT) refuses them; the file is written all the same.
  if (permissions) fchmod(file, static_cast<mode_t>(*permissions & std::filesystem::perms::mask));
  std::error_code error;
  for (size_t done = 0; !error && done < bytes.size();) {
    const ssize_t written = write(file, bytes.data() + done, bytes.size() - done);
    if (written >= 0) {
      done += static_cast<size_t>(written);
    } else if (errno != EINTR) {  // the ending signals interrupt a call (no SA_RESTART)
      error = LastError();
    }
  }
  if (!error && fsync(file) != 0) error = LastError();
  if (close(file) != 0 && !error) error = LastError();
  if (error) unlink(path.c_str());
  return error;
}

std::error_code RenameIfFree(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (link(from.c_str(), to.c_str()) == 0) {
    unlink(from.c_str());
    return {};
  }
  if (errno == EEXIST) return LastError();
  // A file system without hard links (FAT, some network shares): the name claimed by an
  // exclusive creation, then the file renamed over the claim, which is its own. Only a
  // program killed between the two leaves the claim behind, empty.
  const int claim = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (claim < 0) return LastError();
  close(claim);
  if (rename(from.c_str(), to.c_str()) != 0) {
    const std::error_code error = LastError();
    unlink(to.c_str());
    return error;
  }
  return {};
}

void SyncFolder(const std::filesystem::path& folder) {
  const int handle = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle < 0) return;
  fsync(handle);
  close(handle);
}

std::string_view TextLineEnd() { return "\n"; }

}  // namespace hexavarion
