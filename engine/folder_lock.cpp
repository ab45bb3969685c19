// The output folder's lock.
#include "engine/folder_lock.h"

#include <chrono>
#include <random>
#include <system_error>

#include "engine/error.h"
#include "engine/file_io.h"
#include "engine/folder_commit.h"
#include "engine/temporary_names.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quor {

namespace fs = std::filesystem;

namespace {

std::string MakeToken() {
  std::random_device random;
  const std::uint64_t value = (std::uint64_t{random()} << 32) ^ random() ^
                              static_cast<std::uint64_t>(getpid()) ^
                              static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string token;
  for (int shift = 60; shift >= 0; shift -= 4) token += kDigits[(value >> shift) & 0xF];
  return token.substr(4);  // 12 hex digits are plenty for runs that overlap in one folder
}

std::string OwnerText() {
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  char when[64] = {};
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
  return "process " + std::to_string(getpid()) + " on " + host + ", started " + when;
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[512];
  lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  while (!text.empty() && (text.back() == '\n' || text.back() == '\0')) text.pop_back();
  return text;
}

// Whether `fd` is still the file at `path`: a lock taken on a file that its owner removed in
// the meantime locks nothing.
bool StillTheFileAt(int fd, const fs::path& path) {
  struct stat held {}, named {};
  return fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
         held.st_dev == named.st_dev;
}

// Removes every file left under a temporary name below `folder`. Only called while holding the
// lock, when no other run can be writing there.
int RemoveTemporaryFiles(const fs::path& folder) {
  int removed = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > std::string(kTemporarySuffix).size() && name.ends_with(kTemporarySuffix) &&
        it->is_regular_file(ec)) {
      RemovePath(it->path());
      ++removed;
    }
  }
  return removed;
}

}  // namespace

FolderLock::FolderLock(fs::path folder, int fd, std::string token)
    : folder_(std::move(folder)), fd_(fd), token_(std::move(token)) {}

std::unique_ptr<FolderLock> FolderLock::Acquire(const fs::path& folder) {
  const fs::path path = folder / kLockFileName;
  for (;;) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) throw Error(ErrorKind::kOpenFailed, path.string(), "cannot take the folder's lock: " + LastSystemError());
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      std::string owner = ReadAll(fd);
      close(fd);
      if (owner.empty()) owner = "owner unknown";
      throw Error(ErrorKind::kOther, folder.string(),
                  "another run is writing into this folder (" + owner + "); try again when it has ended");
    }
    if (!StillTheFileAt(fd, path)) {
      close(fd);
      continue;
    }
    const bool ownerLeftTheLock = !ReadAll(fd).empty();
    const std::string owner = OwnerText() + "\n";
    if (ftruncate(fd, 0) != 0 || pwrite(fd, owner.data(), owner.size(), 0) != static_cast<ssize_t>(owner.size())) {
      const std::string reason = LastSystemError();
      close(fd);
      throw Error(ErrorKind::kWriteFailed, path.string(), "cannot take the folder's lock: " + reason);
    }
    std::unique_ptr<FolderLock> lock(new FolderLock(folder, fd, MakeToken()));
    lock->CleanUpAfterDeadOwner(ownerLeftTheLock);
    return lock;
  }
}

std::unique_ptr<FolderLock> FolderLock::TryAcquire(const fs::path& folder) {
  try {
    return Acquire(folder);
  } catch (const Error& e) {
    if (e.kind() == ErrorKind::kOther) return nullptr;
    throw;
  }
}

void FolderLock::CleanUpAfterDeadOwner(bool ownerLeftTheLock) {
  // Whatever fails here is thrown (and the lock released): a run must not start on a folder
  // in an unknown state.
  if (auto note = RecoverInterruptedCommit(folder_)) notes_.push_back(*note);
  if (ownerLeftTheLock) {
    if (const int removed = RemoveTemporaryFiles(folder_)) {
      notes_.push_back("removed " + std::to_string(removed) + " unfinished file(s) of a run that was interrupted");
    }
  }
}

FolderLock::~FolderLock() {
  if (fd_ < 0) return;
  unlink((folder_ / kLockFileName).c_str());  // before the lock ends, so nobody locks a removed file
  close(fd_);
  fd_ = -1;
}

std::vector<std::string> RecoverFolderIfIdle(const fs::path& folder) {
  std::error_code ec;
  if (!fs::exists(folder / kLockFileName, ec) && !fs::exists(folder / kJournalFileName, ec)) return {};
  try {
    const std::unique_ptr<FolderLock> lock = FolderLock::TryAcquire(folder);
    return lock ? lock->notes() : std::vector<std::string>{};
  } catch (const Error& e) {
    return {std::string("could not tidy up after an interrupted run: ") + e.what()};
  }
}

}  // namespace quor
