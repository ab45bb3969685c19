// The lock file on POSIX systems: flock, which ends when the descriptor is closed.
#include "engine/storage/lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/error.h"
#include "engine/storage/fault_injection.h"
#include "engine/storage/errno_text.h"
#include "engine/storage/folder_handle.h"
#include "engine/text/path_text.h"

namespace quor {

// Loops until the file it opened still has a name, and returns with it open but not yet locked.
// TryLock, then StillAtItsPath, must succeed before ReplaceText, as in FolderLock::Take.
LockFile::LockFile(const FolderHandle& folder) : folder_(folder), path_(folder.PathOf(kLockFileName)) {
  for (;;) {
    // O_NONBLOCK: a pipe planted under the name must not hang the open.
    fd_ = openat(folder_.descriptor(), kLockFileName, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd_ < 0) {
      const bool link = errno == ELOOP;
      throw Error(ErrorKind::kOpenFailed, PathText(path_),
                  link ? "is a symbolic link, not the folder's lock; it is left alone (remove it by hand)"
                       : "cannot take the folder's lock: " + LastSystemError());
    }
    struct stat status {};
    const char* refusal = nullptr;
    if (fstat(fd_, &status) != 0) {
      refusal = "cannot be examined";
    } else if (status.st_nlink == 0) {
      // Opened just as its holder removed it on letting the lock go: that lock is gone, and the
      // file now at the path (or a new one) is the folder's lock.
      close(fd_);
      continue;
    } else if (!S_ISREG(status.st_mode)) {
      refusal = "is not a regular file, not the folder's lock; it is left alone (remove it by hand)";
    } else if (status.st_nlink != 1) {
      refusal = "has other names (hard links), so it is not the folder's lock; it is left alone (remove it by hand)";
    }
    if (!refusal) return;
    // The destructor does not run when a constructor throws, so the descriptor has to be closed
    // here.
    close(fd_);
    fd_ = -1;
    throw Error(ErrorKind::kOpenFailed, PathText(path_), refusal);
  }
}

LockFile::~LockFile() {
  if (fd_ >= 0) close(fd_);
}

bool LockFile::TryLock() { return flock(fd_, LOCK_EX | LOCK_NB) == 0; }

bool LockFile::StillAtItsPath() const {
  struct stat held {};
  struct stat atPath {};
  // Device and inode together identify a file. If the holder removed the file after it was opened
  // here and another run made a new one, the inodes differ and Take opens again; nothing at the
  // path gives false too.
  return fstat(fd_, &held) == 0 && fstatat(folder_.descriptor(), kLockFileName, &atPath, AT_SYMLINK_NOFOLLOW) == 0 &&
         held.st_dev == atPath.st_dev && held.st_ino == atPath.st_ino;
}

std::string LockFile::ReadText() const {
  std::string text;
  char buffer[512];
  off_t offset = 0;
  for (ssize_t n; (n = pread(fd_, buffer, sizeof buffer, offset)) > 0 && text.size() < 4096; offset += n) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\0')) text.pop_back();
  return text;
}

void LockFile::ReplaceText(const std::string& text) {
  CheckFileOperation(FileOperation::kWrite, path_);
  // Emptied first, so that a shorter text leaves no tail of the old one. A reader that comes in
  // between finds no text, which Take counts as an owner that has not yet written its name.
  if (ftruncate(fd_, 0) != 0 || pwrite(fd_, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
    throw Error(ErrorKind::kWriteFailed, PathText(path_), "cannot take the folder's lock: " + LastSystemError());
  }
}

void LockFile::RemoveAndClose() {
  unlinkat(folder_.descriptor(), kLockFileName, 0);
  close(fd_);
  // Keeps the destructor from closing a number that another open may have been given since.
  fd_ = -1;
}

bool LockIsHeld(const FolderHandle& folder) {
  const int fd = openat(folder.descriptor(), kLockFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status {};
  bool held = false;
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    // Shared, so that two readers asking at once do not take each other for a run; it still
    // conflicts with the exclusive lock of TryLock.
    if (flock(fd, LOCK_SH | LOCK_NB) == 0) {
      flock(fd, LOCK_UN);
    } else {
      held = errno == EWOULDBLOCK;
    }
  }
  close(fd);
  return held;
}

std::uint64_t CurrentProcessId() { return static_cast<std::uint64_t>(getpid()); }

std::string HostName() {
  char host[256] = {};
  // The last byte stays zero, so a name cut off at 255 bytes still ends.
  gethostname(host, sizeof host - 1);
  return host;
}

}  // namespace quor
