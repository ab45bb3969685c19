// The file behind a folder's lock, in the system's own terms: locked by the system, so that
// the lock ends with the process however it ends, and readable by the other processes that
// find it locked, so that they can name its owner. It lies in a folder that others may write
// to, so it is opened in a way that cannot be turned against another file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace quor {

class FolderHandle;

inline constexpr const char* kLockFileName = ".quor-lock";

class LockFile {
 public:
  // Opens the lock file ".quor-lock" of `folder`, which must outlive it, making it when it is
  // not there. The file is never followed: a link, a file with other names (hard links) or
  // anything but a regular file is refused and left alone. Throws quor::Error.
  explicit LockFile(const FolderHandle& folder);
  // Closes the file, which ends the lock.
  ~LockFile();
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  // Takes the lock without waiting; false when another process holds it.
  bool TryLock();
  // Whether the file opened is still the one at its path: a lock taken on a file that its
  // owner removed in the meantime locks nothing.
  bool StillAtItsPath() const;
  // The text in the file, without the line end after it.
  std::string ReadText() const;
  // Puts `text` in the file in place of what it held. Throws quor::Error.
  void ReplaceText(const std::string& text);
  // Removes the file, then closes it: nobody may take the lock of a file that is being removed.
  void RemoveAndClose();

 private:
  const FolderHandle& folder_;
  std::filesystem::path path_;
#ifdef _WIN32
  void* handle_;
#else
  int fd_;
#endif
};

// Whether a process holds the lock of `folder` now, for a reader that must not wait for a run
// that cannot be there. A lock file that is missing, cannot be opened (a link, a folder, a folder
// the reader may not enter) or is not held is not: no run commits through it. Tried with a shared
// lock let go at once; nothing is created.
bool LockIsHeld(const FolderHandle& folder);

std::uint64_t CurrentProcessId();
std::string HostName();

}  // namespace quor
