// An output folder as the program acts on it. The folder is shared ground: a network drive, a
// card image, an archive someone sent. Whatever lies in it may be a link planted to make a run
// write, replace or delete a file elsewhere. So the folder is opened once, and every file and
// entry folder inside it is reached from there one name at a time, never through a link: a
// link at any step is refused, not followed.
//
// Relative paths given to a FolderHandle must be plain relative paths (see RelativePathOf in
// entry_path.h); callers check outside input before it becomes one.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quor {

enum class FileKind {
  kMissing,
  kFile,    // a regular file
  kFolder,
  kOther,   // a link, pipe, device or socket: never acted on
};

// One name in a folder as a listing of the folder gave it.
struct FolderEntry {
  std::filesystem::path name;
  // What it is, where the listing says: some file systems leave that to a question per name.
  std::optional<FileKind> kind;
};

class FolderHandle {
 public:
  // Opens the folder at `path`. Links in `path` itself are the user's choice and followed; links
  // below it are not. Throws quor::Error naming the folder.
  explicit FolderHandle(std::filesystem::path path);
  ~FolderHandle();
  FolderHandle(const FolderHandle&) = delete;
  FolderHandle& operator=(const FolderHandle&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path PathOf(const std::filesystem::path& relative) const {
    return relative.empty() ? path_ : path_ / relative;
  }

  // What is at `relative`, the last name included, without following a link. A link on the way
  // there makes it kOther.
  FileKind KindOf(const std::filesystem::path& relative) const;

  // The open file at `relative` for reading. Throws quor::Error when it is missing, a link, or
  // lies behind one.
  std::FILE* OpenForReading(const std::filesystem::path& relative) const;

  // A new file at `relative`, which must not exist (so nothing planted there is written
  // through). Throws quor::Error.
  std::FILE* CreateNew(const std::filesystem::path& relative) const;

  // Renames `from` to `to`, replacing a file at `to`. Throws quor::Error naming `to`.
  void Rename(const std::filesystem::path& from, const std::filesystem::path& to) const;

  // Removes the file, link or empty folder at `relative`; a missing one is not an error.
  // Throws quor::Error.
  void Remove(const std::filesystem::path& relative) const;

  // Makes the folder `relative`, whose parent must exist. Throws quor::Error.
  void MakeFolder(const std::filesystem::path& relative) const;
  // Makes every folder of `relative` that is missing, parents first. Throws quor::Error.
  void MakeFolders(const std::filesystem::path& relative) const;

  // Makes the names in the folder `relative` ("" for this folder) durable. Throws quor::Error.
  void SyncFolder(const std::filesystem::path& relative = {}) const;

  // Makes every file written so far below this folder, and their names, durable: one syncfs
  // where the system has it, else the folder itself (the files were flushed as they were
  // closed). Throws quor::Error.
  void SyncFileSystem() const;

  // Everything in the folder `relative` ("" for this folder), in one pass over the folder.
  // Throws quor::Error.
  std::vector<FolderEntry> Entries(const std::filesystem::path& relative = {}) const;

  // The names (UTF-8) of everything in this folder itself; none where it cannot be listed.
  std::vector<std::string> FileNames() const;

#ifndef _WIN32
  // The folder's descriptor, for the lock file beside the data files.
  int descriptor() const { return fd_; }
#endif

 private:
  std::filesystem::path path_;
#ifndef _WIN32
  int fd_ = -1;
#endif
};

}  // namespace quor
