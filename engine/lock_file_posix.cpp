// The lock file on POSIX systems: flock, which ends when the descriptor is closed.
#include "engine/lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/error.h"
#include "engine/file_identity.h"
#include "engine/file_io.h"
#include "engine/path_text.h"

namespace quor {

// Opening takes no lock; TryLock does that. Without O_TRUNC, text left by a current holder
// survives and ReadText can still return it. O_CLOEXEC matters because a flock lock lasts until
// every copy of the descriptor is closed, so an executed child that inherited one would keep the
// folder locked.
LockFile::LockFile(std::filesystem::path path) : path_(std::move(path)) {
  fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) throw Error(ErrorKind::kOpenFailed, PathText(path_), "cannot take the folder's lock: " + LastSystemError());
}

LockFile::~LockFile() {
  if (fd_ >= 0) close(fd_);
}

bool LockFile::TryLock() { return flock(fd_, LOCK_EX | LOCK_NB) == 0; }

// The file can be unlinked or replaced between open and flock, leaving the lock on an inode that
// nobody else will find under this path. Device and inode number together tell whether the two are
// still the same file.
bool LockFile::StillAtItsPath() const {
  struct stat held {};
  if (fstat(fd_, &held) != 0) return false;
  return FileIdentityOf(path_) ==
         FileIdentity{static_cast<std::uint64_t>(held.st_dev), static_cast<std::uint64_t>(held.st_ino)};
}

std::string LockFile::ReadText() const {
  std::string text;
  char buffer[512];
  off_t offset = 0;
  for (ssize_t n; (n = pread(fd_, buffer, sizeof buffer, offset)) > 0; offset += n) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\0')) text.pop_back();
  return text;
}

void LockFile::ReplaceText(const std::string& text) {
  // Truncating first keeps the tail of a longer old text from surviving. A short write counts as a
  // failure too.
  if (ftruncate(fd_, 0) != 0 || pwrite(fd_, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
    throw Error(ErrorKind::kWriteFailed, PathText(path_), "cannot take the folder's lock: " + LastSystemError());
  }
}

void LockFile::RemoveAndClose() {
  // The name goes while the lock is still held.
  unlink(path_.c_str());
  close(fd_);
  // Keeps the destructor from closing a descriptor number that may have been reused since.
  fd_ = -1;
}

std::uint64_t CurrentProcessId() { return static_cast<std::uint64_t>(getpid()); }

std::string HostName() {
  char host[256] = {};
  // The last byte stays zero, so even a cut-off name is terminated.
  gethostname(host, sizeof host - 1);
  return host;
}

}  // namespace quor
