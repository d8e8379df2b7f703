// Files written whole on Windows: made with CREATE_NEW, put on the disk with
// FlushFileBuffers, a name taken by MoveFileEx without MOVEFILE_REPLACE_EXISTING, which fails
// while any file holds the name.
#include <windows.h>

#include <algorithm>

#include "host/session/file_system.h"

namespace hexavarion {
namespace {

std::error_code LastError() {
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return std::make_error_code(std::errc::file_exists);
  return {static_cast<int>(error), std::system_category()};
}

}  // namespace

std::error_code WriteNewFile(const std::filesystem::path& path, std::string_view bytes,
                             std::optional<std::filesystem::perms> /*permissions*/) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastError();
  std::error_code error;
  for (size_t done = 0; !error && done < bytes.size();) {
    constexpr size_t kMostAWrite = 1 << 30;
    DWORD written = 0;
    const auto size = static_cast<DWORD>(std::min(bytes.size() - done, kMostAWrite));
    if (WriteFile(file, bytes.data() + done, size, &written, nullptr)) {
      done += written;
    } else {
      error = LastError();
    }
  }
  if (!error && !FlushFileBuffers(file)) error = LastError();
  if (!CloseHandle(file) && !error) error = LastError();
  if (error) DeleteFileW(path.c_str());
  return error;
}

std::error_code RenameIfFree(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return {};
  return LastError();
}

void SyncFolder(const std::filesystem::path& /*folder*/) {}

std::string_view TextLineEnd() { return "\r\n"; }

}  // namespace hexavarion
