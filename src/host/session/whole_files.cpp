#include "host/session/whole_files.h"

#include <fstream>
#include <random>
#include <system_error>

#include "host/session/file_system.h"
#include "machine/files.h"

namespace hexavarion {
namespace {

// The kind of a file that is not a regular one, as a player would call it.
std::string KindOf(std::filesystem::file_type type) {
  switch (type) {
    case std::filesystem::file_type::directory: return "a folder";
    case std::filesystem::file_type::fifo: return "a named pipe";
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block: return "a device";
    case std::filesystem::file_type::socket: return "a socket";
    default: return "not a file";
  }
}

// The file a path names once its symlinks are followed; the path itself when it is none.
std::filesystem::path Followed(const std::filesystem::path& path) {
  // As many as the system follows itself (Linux's MAXSYMLINKS); a loop ends there.
  constexpr int kMostLinks = 40;
  std::filesystem::path at = path;
  for (int link = 0; link < kMostLinks; ++link) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, error))) break;
    const std::filesystem::path target = std::filesystem::read_symlink(at, error);
    if (error) break;
    at = target.is_absolute() ? target : at.parent_path() / target;
  }
  return at;
}

// "NAME.DIGITS.new", beside the file NAME: a name no other write takes.
std::filesystem::path NewFileBeside(const std::filesystem::path& file) {
  std::random_device random;
  const uint64_t digits = (uint64_t{random()} << 32) ^ random();
  std::filesystem::path fresh = file;
  fresh += std::string(1, '.').append(std::to_string(digits)).append(".new");
  return fresh;
}

// "FAMILY....DIGITS.new", as NewFileBeside names the new file of a file of that family.
bool IsLeftover(std::string_view name, std::string_view family) {
  constexpr std::string_view kEnd = ".new";
  if (name.size() <= family.size() + kEnd.size() || !name.starts_with(family) || !name.ends_with(kEnd)) return false;
  const std::string_view rest = name.substr(family.size(), name.size() - family.size() - kEnd.size());
  const size_t dot = rest.rfind('.');
  const std::string_view digits = dot == std::string_view::npos ? rest : rest.substr(dot + 1);
  return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

// Removes the regular files "FAMILY....DIGITS.new" of `folder` older than kLeftoverAge.
void RemoveLeftovers(const std::filesystem::path& folder, std::string_view family) {
  const auto old = std::filesystem::file_time_type::clock::now() - kLeftoverAge;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    if (!IsLeftover(PathText(it->path().filename()), family) || !it->is_regular_file(ignored) ||
        it->last_write_time(ignored) > old || ignored) {
      continue;
    }
    std::filesystem::remove(it->path(), ignored);
  }
}

}  // namespace

SmallFile ReadSmallFile(const std::filesystem::path& file, size_t most_bytes) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (status.type() == std::filesystem::file_type::not_found) return {};
  if (error) return {true, {}, "cannot be read (" + error.message() + ")"};
  if (status.type() != std::filesystem::file_type::regular) {
    return {true, {}, "is not a regular file but " + KindOf(status.type())};
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return {true, {}, "cannot be read"};
  // One byte more than it may hold tells a file that is too large without reading it on.
  std::string text(most_bytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) return {true, {}, "cannot be read"};
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > most_bytes) return {true, {}, "is larger than " + std::to_string(most_bytes / 1024) + " KB"};
  return {true, std::move(text), {}};
}

std::string ReplaceFile(const std::filesystem::path& file, std::string_view bytes) {
  const std::filesystem::path target = Followed(file);
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(target, error);
  std::optional<std::filesystem::perms> permissions;
  if (std::filesystem::is_regular_file(status)) permissions = status.permissions();
  const std::filesystem::path folder = target.parent_path();
  RemoveLeftovers(folder, PathText(target.filename()) + ".");
  const std::filesystem::path fresh = NewFileBeside(target);
  if (const std::error_code written = WriteNewFile(fresh, bytes, permissions)) {
    return written == std::errc::file_exists ? "a new file cannot be made beside it" : written.message();
  }
  std::filesystem::rename(fresh, target, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(fresh, ignored);
    return error.message();
  }
  SyncFolder(folder);
  return {};
}

AddedFile AddFile(const std::filesystem::path& folder, std::string_view family, const std::function<std::string(int)>& name,
                  std::string_view bytes) {
  RemoveLeftovers(folder, family);
  const std::filesystem::path fresh = NewFileBeside(folder / PathFromText(name(1)));
  if (const std::error_code written = WriteNewFile(fresh, bytes, std::nullopt)) return {{}, written.message()};
  // Every name of a folder in use, one after another, at most.
  constexpr int kMostNames = 100000;
  for (int count = 1; count <= kMostNames; ++count) {
    const std::filesystem::path file = folder / PathFromText(name(count));
    const std::error_code renamed = RenameIfFree(fresh, file);
    if (!renamed) {
      SyncFolder(folder);
      return {file, {}};
    }
    if (renamed != std::errc::file_exists) {
      std::error_code ignored;
      std::filesystem::remove(fresh, ignored);
      return {{}, renamed.message()};
    }
  }
  std::error_code ignored;
  std::filesystem::remove(fresh, ignored);
  return {{}, "every name for it is taken"};
}

}  // namespace hexavarion
