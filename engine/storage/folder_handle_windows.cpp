// The output folder on Windows: every name below the folder is looked at before it is used, and
// a reparse point (a symbolic link, junction or mount point) at any step is refused.
#include "engine/storage/folder_handle.h"

#include <windows.h>

#include "engine/error.h"
#include "engine/storage/fault_injection.h"
#include "engine/storage/windows_error.h"
#include "engine/storage/windows_stream.h"
#include "engine/text/path_text.h"

namespace quor {

namespace fs = std::filesystem;

namespace {

DWORD AttributesOf(const fs::path& path) { return GetFileAttributesW(path.c_str()); }

// INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a failed query would pass
// for a reparse point.
bool IsReparsePoint(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Turns a null stream into an Error naming `path`, so callers can return the result unchecked.
std::FILE* StreamOf(HANDLE handle, bool forWriting, const fs::path& path) {
  std::FILE* file = StreamOfHandle(handle, forWriting);
  if (!file) throw Error(ErrorKind::kOpenFailed, PathText(path), "cannot open");
  return file;
}

}  // namespace

// Keeps no handle, only the path: each later call starts again from path_ by name. The attributes
// are not tested for a reparse point, so a link to a folder is accepted here, unlike one below it.
FolderHandle::FolderHandle(fs::path path) : path_(std::move(path)) {
  const DWORD attributes = AttributesOf(path_);
  if (attributes == INVALID_FILE_ATTRIBUTES) throw WindowsFailure(ErrorKind::kOpenFailed, PathText(path_));
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) throw Error(ErrorKind::kOpenFailed, PathText(path_), "is not a folder");
}

FolderHandle::~FolderHandle() = default;

// Walks down from path_ and stops at the first name that settles the answer. For "a/b.dat", "a"
// must be a folder and no reparse point before "b.dat" is asked about; if "a" is missing, the
// result is kMissing at once.
FileKind FolderHandle::KindOf(const fs::path& relative) const {
  fs::path reached = path_;
  for (const fs::path& part : relative) {
    reached /= part;
    const DWORD attributes = AttributesOf(reached);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      const DWORD error = GetLastError();
      // The first code means the name is missing, the second a folder before it. Another failure,
      // such as denied access, gives kOther, so that MakeFolders does not take the name for a free
      // one.
      return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileKind::kMissing : FileKind::kOther;
    }
    if (IsReparsePoint(attributes)) return FileKind::kOther;
    const bool last = reached == path_ / relative;
    if (!last && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return FileKind::kOther;
    if (last) return attributes & FILE_ATTRIBUTE_DIRECTORY ? FileKind::kFolder : FileKind::kFile;
  }
  // An empty `relative` skips the loop and means the folder itself.
  return FileKind::kFolder;
}

namespace {

// Throws unless every folder on the way to `relative` is a plain folder.
void CheckWay(const FolderHandle& folder, const fs::path& relative) {
  // A name directly in the folder has no folder in between to check.
  if (!relative.has_parent_path()) return;
  const FileKind kind = folder.KindOf(relative.parent_path());
  // A missing parent passes here and is reported by the caller's next step, such as the kMissing
  // case in OpenForReading.
  if (kind == FileKind::kOther) {
    throw Error(ErrorKind::kOpenFailed, PathText(folder.PathOf(relative.parent_path())),
                "is a link or not a folder; it is not followed");
  }
}

}  // namespace

std::FILE* FolderHandle::OpenForReading(const fs::path& relative) const {
  const fs::path path = PathOf(relative);
  // Comes before the switch so that a link on the way is reported under the parent folder's name;
  // KindOf alone would give kOther and blame the file.
  CheckWay(*this, relative);
  switch (KindOf(relative)) {
    case FileKind::kFile:
      break;
    case FileKind::kFolder:
      throw Error(ErrorKind::kOpenFailed, PathText(path), "is a folder, not a file");
    case FileKind::kMissing:
      throw Error(ErrorKind::kOpenFailed, PathText(path), "No such file or directory");
    case FileKind::kOther:
      throw Error(ErrorKind::kOpenFailed, PathText(path), "is a link or not a regular file; it is not followed");
  }
  // Shared for deleting too, as files are on POSIX systems: a commit must be able to move an
  // index aside while a reader of it is still open.
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw WindowsFailure(ErrorKind::kOpenFailed, PathText(path));
  return StreamOf(handle, false, path);
}

std::FILE* FolderHandle::CreateNew(const fs::path& relative) const {
  const fs::path path = PathOf(relative);
  CheckFileOperation(FileOperation::kWrite, path);
  CheckWay(*this, relative);
  // CREATE_NEW tests for the name and creates it in one step, so a file already there is never
  // opened or truncated, and no KindOf call is needed first.
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    throw Error(ErrorKind::kOpenFailed, PathText(path),
                GetLastError() == ERROR_FILE_EXISTS ? "is in the way (it is there already)" : LastWindowsError());
  }
  return StreamOf(handle, true, path);
}

void FolderHandle::Rename(const fs::path& from, const fs::path& to) const {
  CheckFileOperation(FileOperation::kRename, PathOf(to));
  // Both ways are checked before the move, since a link on either side would take it out of the
  // folder.
  CheckWay(*this, from);
  CheckWay(*this, to);
  // Replaces a file standing at `to`, and returns only when the move is on the disk.
  if (!MoveFileExW(PathOf(from).c_str(), PathOf(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    throw Error(ErrorKind::kWriteFailed, PathText(PathOf(to)),
                "cannot move " + PathText(PathOf(from)) + " here: " + LastWindowsError());
  }
}

void FolderHandle::Remove(const fs::path& relative) const {
  const fs::path path = PathOf(relative);
  CheckFileOperation(FileOperation::kRemove, path);
  // Asked before CheckWay, so a file whose folder is gone too counts as removed and a repeated
  // clean-up succeeds. A link on the way gives kOther here, and CheckWay then throws.
  const FileKind kind = KindOf(relative);
  if (kind == FileKind::kMissing) return;
  CheckWay(*this, relative);
  // A reparse point is removed as itself: RemoveDirectoryW and DeleteFileW never follow it.
  const DWORD attributes = AttributesOf(path);
  // A junction or folder link carries the directory bit, and DeleteFileW refuses those.
  // RemoveDirectoryW takes only empty folders, so one with content ends in the Error below. Failed
  // attributes go to DeleteFileW, whose own failure supplies the reason.
  const bool removed = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
                           ? RemoveDirectoryW(path.c_str())
                           : DeleteFileW(path.c_str());
  if (!removed) throw Error(ErrorKind::kWriteFailed, PathText(path), "cannot remove: " + LastWindowsError());
}

void FolderHandle::MakeFolder(const fs::path& relative) const {
  const fs::path path = PathOf(relative);
  CheckFileOperation(FileOperation::kWrite, path);
  CheckWay(*this, relative);
  // Makes one level and fails if the name exists; MakeFolders therefore goes parents first and
  // asks KindOf before each call.
  if (!CreateDirectoryW(path.c_str(), nullptr)) {
    throw Error(ErrorKind::kWriteFailed, PathText(path), "cannot make the folder: " + LastWindowsError());
  }
}

// Issues no flush of its own: the wait for the disk happens in Rename, through
// MOVEFILE_WRITE_THROUGH.
void FolderHandle::SyncFolder(const fs::path& relative) const {
  // Folders cannot be opened as files there; NTFS journals its renames.
  CheckFileOperation(FileOperation::kFlush, PathOf(relative));
}

void FolderHandle::SyncFileSystem() const { SyncFolder(); }

std::vector<FolderEntry> FolderHandle::Entries(const fs::path& relative) const {
  const FileKind folderKind = relative.empty() ? FileKind::kFolder : KindOf(relative);
  if (folderKind == FileKind::kMissing) {
    throw Error(ErrorKind::kOpenFailed, PathText(PathOf(relative)), "No such file or directory");
  }
  // A regular file at `relative` ends here too, not only a link.
  if (folderKind != FileKind::kFolder) {
    throw Error(ErrorKind::kOpenFailed, PathText(PathOf(relative)), "is a link or not a folder; it is not followed");
  }
  std::vector<FolderEntry> entries;
  WIN32_FIND_DATAW found{};
  // This call already delivers the first entry, so the loop below handles `found` before asking
  // for the next.
  const HANDLE search = FindFirstFileW((PathOf(relative) / L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    // The root of a drive has no "." and "..": an empty one finds nothing at all.
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return entries;
    throw WindowsFailure(ErrorKind::kOpenFailed, PathText(PathOf(relative)));
  }
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const DWORD attributes = found.dwFileAttributes;
    // The reparse test must come first: a junction has the directory bit as well and would
    // otherwise be listed as kFolder.
    const FileKind kind = IsReparsePoint(attributes)                 ? FileKind::kOther
                          : (attributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::kFolder
                                                                     : FileKind::kFile;
    entries.push_back({fs::path(name), kind});
  } while (FindNextFileW(search, &found));
  // FindNextFileW returns false both at the end and on failure; only the code tells them apart,
  // and a listing cut short throws instead of passing for complete. It is saved before FindClose
  // can overwrite it, and set again for WindowsFailure, which is handed no code.
  const DWORD error = GetLastError();
  FindClose(search);
  if (error != ERROR_NO_MORE_FILES) {
    SetLastError(error);
    throw WindowsFailure(ErrorKind::kOpenFailed, PathText(PathOf(relative)));
  }
  return entries;
}

}  // namespace quor
