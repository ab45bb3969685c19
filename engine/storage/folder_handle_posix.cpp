// The output folder on POSIX systems: a descriptor of the folder, and every name below it
// opened relative to its parent's descriptor with O_NOFOLLOW.
#include "engine/storage/folder_handle.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/error.h"
#include "engine/storage/fault_injection.h"
#include "engine/storage/errno_text.h"
#include "engine/text/path_text.h"

namespace quor {

namespace fs = std::filesystem;

namespace {

// A descriptor that closes itself.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) close(fd_);
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The reason the system gave, in the words a user reads: ELOOP is what O_NOFOLLOW gives for a
// link, ENOTDIR what O_DIRECTORY gives for a link or file where a folder was expected.
std::string ReasonOf(int error) {
  if (error == ELOOP || error == ENOTDIR) return "is a link or not a folder; it is not followed";
  return std::strerror(error);
}

// The parent folder of `relative` opened one name at a time, and the last name.
struct Parent {
  Descriptor opened;  // the parent when it lies below the folder; empty for a name in the folder itself
  int folder = -1;    // the parent's descriptor: opened's, or the folder's own
  std::string leaf;
  int error = 0;        // errno of the step that failed; 0 when the parent is open
  fs::path failedStep;  // the folder that could not be opened
};

Parent WalkToParent(int root, const fs::path& folderPath, const fs::path& relative) {
  Parent parent;
  std::vector<fs::path> parts(relative.begin(), relative.end());
  if (parts.empty()) throw Error(ErrorKind::kOther, PathText(folderPath), "no file name given");
  parent.leaf = parts.back().native();
  // A name in the folder itself is reached through the folder's own descriptor: recovering a
  // large journal asks about every file of the run, and a copy of the descriptor per question
  // would double the system calls.
  parent.folder = root;
  parent.failedStep = folderPath;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    parent.failedStep /= parts[i];
    Descriptor next(openat(parent.folder, parts[i].c_str(), kFolderFlags));
    if (next.get() < 0) {
      parent.error = errno;
      parent.opened = Descriptor();
      parent.folder = -1;
      return parent;
    }
    parent.opened = std::move(next);
    parent.folder = parent.opened.get();
  }
  return parent;
}

Parent OpenParent(int root, const fs::path& folderPath, const fs::path& relative) {
  Parent parent = WalkToParent(root, folderPath, relative);
  if (parent.error != 0) throw Error(ErrorKind::kOpenFailed, PathText(parent.failedStep), ReasonOf(parent.error));
  return parent;
}

Descriptor OpenFolderAt(int root, const fs::path& folderPath, const fs::path& relative) {
  if (relative.empty()) return Descriptor(fcntl(root, F_DUPFD_CLOEXEC, 0));
  Parent parent = OpenParent(root, folderPath, relative);
  Descriptor folder(openat(parent.folder, parent.leaf.c_str(), kFolderFlags));
  if (folder.get() < 0) throw Error(ErrorKind::kOpenFailed, PathText(folderPath / relative), ReasonOf(errno));
  return folder;
}

// What a listing says an entry is; nothing where the file system leaves it to a question.
std::optional<FileKind> KindOfListed(unsigned char type) {
  switch (type) {
    case DT_REG:
      return FileKind::kFile;
    case DT_DIR:
      return FileKind::kFolder;
    case DT_UNKNOWN:
      return std::nullopt;
    default:
      return FileKind::kOther;
  }
}

std::FILE* StreamOf(Descriptor fd, const char* mode, const fs::path& path) {
  std::FILE* file = fdopen(fd.get(), mode);
  if (!file) throw SystemFailure(ErrorKind::kOpenFailed, PathText(path));
  fd.release();
  return file;
}

}  // namespace

FolderHandle::FolderHandle(fs::path path) : path_(std::move(path)) {
  fd_ = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    const int error = errno;
    throw Error(ErrorKind::kOpenFailed, PathText(path_), error == ENOTDIR ? "is not a folder" : std::strerror(error),
                std::error_code(error, std::generic_category()));
  }
}

FolderHandle::~FolderHandle() { close(fd_); }

FileKind FolderHandle::KindOf(const fs::path& relative) const {
  const Parent parent = WalkToParent(fd_, path_, relative);
  if (parent.error != 0) return parent.error == ENOENT ? FileKind::kMissing : FileKind::kOther;
  struct stat status {};
  if (fstatat(parent.folder, parent.leaf.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT ? FileKind::kMissing : FileKind::kOther;
  }
  if (S_ISREG(status.st_mode)) return FileKind::kFile;
  if (S_ISDIR(status.st_mode)) return FileKind::kFolder;
  return FileKind::kOther;
}

std::FILE* FolderHandle::OpenForReading(const fs::path& relative) const {
  const fs::path path = PathOf(relative);
  const Parent parent = OpenParent(fd_, path_, relative);
  // O_NONBLOCK: a pipe planted under the name must not hang the open.
  Descriptor fd(openat(parent.folder, parent.leaf.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    throw Error(ErrorKind::kOpenFailed, PathText(path), errno == ELOOP ? "is a link; it is not followed" : LastSystemError());
  }
  struct stat status {};
  if (fstat(fd.get(), &status) != 0) throw SystemFailure(ErrorKind::kOpenFailed, PathText(path));
  if (S_ISDIR(status.st_mode)) throw Error(ErrorKind::kOpenFailed, PathText(path), "is a folder, not a file");
  if (!S_ISREG(status.st_mode)) {
    throw Error(ErrorKind::kOpenFailed, PathText(path), "is not a regular file (a pipe, device or socket)");
  }
  fcntl(fd.get(), F_SETFL, fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  return StreamOf(std::move(fd), "rb", path);
}

std::FILE* FolderHandle::CreateNew(const fs::path& relative) const {
  const fs::path path = PathOf(relative);
  CheckFileOperation(FileOperation::kWrite, path);
  const Parent parent = OpenParent(fd_, path_, relative);
  Descriptor fd(openat(parent.folder, parent.leaf.c_str(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (fd.get() < 0) {
    throw Error(ErrorKind::kOpenFailed, PathText(path), errno == EEXIST ? "is in the way (it is there already)" : LastSystemError());
  }
  return StreamOf(std::move(fd), "wb", path);
}

void FolderHandle::Rename(const fs::path& from, const fs::path& to) const {
  CheckFileOperation(FileOperation::kRename, PathOf(to));
  const Parent source = OpenParent(fd_, path_, from);
  const Parent target = OpenParent(fd_, path_, to);
  if (renameat(source.folder, source.leaf.c_str(), target.folder, target.leaf.c_str()) != 0) {
    throw Error(ErrorKind::kWriteFailed, PathText(PathOf(to)),
                "cannot move " + PathText(PathOf(from)) + " here: " + LastSystemError());
  }
}

void FolderHandle::Remove(const fs::path& relative) const {
  const fs::path path = PathOf(relative);
  CheckFileOperation(FileOperation::kRemove, path);
  const Parent parent = WalkToParent(fd_, path_, relative);
  if (parent.error == ENOENT) return;
  if (parent.error != 0) throw Error(ErrorKind::kWriteFailed, PathText(parent.failedStep), ReasonOf(parent.error));
  if (unlinkat(parent.folder, parent.leaf.c_str(), 0) == 0 || errno == ENOENT) return;
  if ((errno == EISDIR || errno == EPERM) && unlinkat(parent.folder, parent.leaf.c_str(), AT_REMOVEDIR) == 0) {
    return;
  }
  throw Error(ErrorKind::kWriteFailed, PathText(path), "cannot remove: " + LastSystemError());
}

void FolderHandle::MakeFolder(const fs::path& relative) const {
  const fs::path path = PathOf(relative);
  CheckFileOperation(FileOperation::kWrite, path);
  const Parent parent = OpenParent(fd_, path_, relative);
  if (mkdirat(parent.folder, parent.leaf.c_str(), 0777) != 0) {
    throw Error(ErrorKind::kWriteFailed, PathText(path), "cannot make the folder: " + LastSystemError());
  }
}

void FolderHandle::SyncFolder(const fs::path& relative) const {
  const fs::path path = PathOf(relative);
  CheckFileOperation(FileOperation::kFlush, path);
  const Descriptor folder = OpenFolderAt(fd_, path_, relative);
  if (folder.get() < 0 || fsync(folder.get()) != 0) {
    throw Error(ErrorKind::kWriteFailed, PathText(path), "cannot flush to disk: " + LastSystemError());
  }
}

void FolderHandle::SyncFileSystem() const {
#ifdef __linux__
  CheckFileOperation(FileOperation::kFlush, path_);
  if (syncfs(fd_) != 0) throw Error(ErrorKind::kWriteFailed, PathText(path_), "cannot flush to disk: " + LastSystemError());
#else
  SyncFolder();
#endif
}

std::vector<FolderEntry> FolderHandle::Entries(const fs::path& relative) const {
  // Opened anew, not a copy of the folder's descriptor: a copy would share its reading position.
  Descriptor listed = relative.empty() ? Descriptor(openat(fd_, ".", kFolderFlags)) : OpenFolderAt(fd_, path_, relative);
  if (listed.get() < 0) throw SystemFailure(ErrorKind::kOpenFailed, PathText(path_));
  DIR* dir = fdopendir(listed.get());
  if (!dir) throw SystemFailure(ErrorKind::kOpenFailed, PathText(PathOf(relative)));
  listed.release();
  std::vector<FolderEntry> entries;
  for (;;) {
    errno = 0;
    const dirent* d = readdir(dir);
    if (!d) break;
    const std::string name = d->d_name;
    if (name != "." && name != "..") entries.push_back({fs::path(name), KindOfListed(d->d_type)});
  }
  const int error = errno;
  closedir(dir);
  if (error != 0) {
    throw Error(ErrorKind::kOpenFailed, PathText(PathOf(relative)), "cannot list: " + std::string(std::strerror(error)));
  }
  return entries;
}

}  // namespace quor
