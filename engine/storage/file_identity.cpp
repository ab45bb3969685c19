// Which file a path names.
#include "engine/storage/file_identity.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace quor {

// Asks the system for the pair of numbers that tells one file from another: volume serial and file
// index on Windows, device and inode elsewhere. Links are followed, so a link and its target give
// equal identities. A failed query for whatever reason, not just a missing file, gives nothing.
std::optional<FileIdentity> FileIdentityOf(const std::filesystem::path& path) {
#ifdef _WIN32
  // A folder opens only with FILE_FLAG_BACKUP_SEMANTICS.
  const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION information{};
  const bool read = GetFileInformationByHandle(file, &information) != 0;
  CloseHandle(file);
  if (!read) return std::nullopt;
  return FileIdentity{information.dwVolumeSerialNumber,
                      (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
#else
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
#endif
}

}  // namespace quor
