// The lock file on Windows: LockFileEx, which ends when the handle is closed or the process
// dies. The lock covers one byte far past the owner's text, because a locked range cannot be
// read by other processes there and they must read who holds the lock.
#include "engine/storage/lock_file.h"

#include <windows.h>

#include <chrono>
#include <thread>

#include "engine/error.h"
#include "engine/storage/fault_injection.h"
#include "engine/storage/file_identity.h"
#include "engine/storage/folder_handle.h"
#include "engine/storage/windows_error.h"
#include "engine/text/path_text.h"

namespace quor {

namespace {

constexpr DWORD kLockedByteHigh = 0x7FFFFFFF;  // the offset of the locked byte, shifted by 32

HANDLE Handle(void* handle) { return static_cast<HANDLE>(handle); }

OVERLAPPED At(DWORD offsetHigh, DWORD offset) {
  OVERLAPPED where{};
  where.Offset = offset;
  where.OffsetHigh = offsetHigh;
  return where;
}

}  // namespace

LockFile::LockFile(const FolderHandle& folder) : folder_(folder), path_(folder.PathOf(kLockFileName)) {
  for (;;) {
    // A lock file its owner is removing cannot be opened until the owner has closed it: a
    // moment, so the open is tried again for a while before it counts as failed. A reparse
    // point is opened as itself, never followed, and refused.
    for (int attempt = 0;; ++attempt) {
      handle_ = CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
      if (handle_ != INVALID_HANDLE_VALUE) break;
      if (GetLastError() != ERROR_ACCESS_DENIED || attempt == 100) {
        throw Error(ErrorKind::kOpenFailed, PathText(path_), "cannot take the folder's lock: " + LastWindowsError());
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    BY_HANDLE_FILE_INFORMATION held{};
    const char* refusal = nullptr;
    if (!GetFileInformationByHandle(Handle(handle_), &held)) {
      refusal = "cannot be examined";
    } else if (held.nNumberOfLinks == 0) {
      // Opened just as its holder removed it on letting the lock go (where a removal takes the
      // name at once): that lock is gone, and the file now at the path (or a new one) is the lock.
      CloseHandle(Handle(handle_));
      continue;
    } else if (held.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) {
      refusal = "is a link or a folder, not the folder's lock; it is left alone (remove it by hand)";
    } else if (held.nNumberOfLinks != 1) {
      refusal = "has other names (hard links), so it is not the folder's lock; it is left alone (remove it by hand)";
    }
    if (!refusal) return;
    CloseHandle(Handle(handle_));
    handle_ = INVALID_HANDLE_VALUE;
    throw Error(ErrorKind::kOpenFailed, PathText(path_), refusal);
  }
}

LockFile::~LockFile() {
  if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(Handle(handle_));
}

bool LockFile::TryLock() {
  OVERLAPPED where = At(kLockedByteHigh, 0);
  return LockFileEx(Handle(handle_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where) != 0;
}

bool LockFile::StillAtItsPath() const {
  BY_HANDLE_FILE_INFORMATION held{};
  if (!GetFileInformationByHandle(Handle(handle_), &held)) return false;
  const FileIdentity heldIdentity{held.dwVolumeSerialNumber, (std::uint64_t{held.nFileIndexHigh} << 32) | held.nFileIndexLow};
  return FileIdentityOf(path_) == heldIdentity;
}

std::string LockFile::ReadText() const {
  std::string text;
  char buffer[512];
  for (DWORD got = 0;; got = 0) {
    OVERLAPPED where = At(0, static_cast<DWORD>(text.size()));
    if (!ReadFile(Handle(handle_), buffer, sizeof buffer, &got, &where) || got == 0) break;
    text.append(buffer, got);
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '\0')) text.pop_back();
  return text;
}

void LockFile::ReplaceText(const std::string& text) {
  CheckFileOperation(FileOperation::kWrite, path_);
  DWORD written = 0;
  OVERLAPPED start = At(0, 0);
  if (SetFilePointer(Handle(handle_), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
      !SetEndOfFile(Handle(handle_)) ||
      !WriteFile(Handle(handle_), text.data(), static_cast<DWORD>(text.size()), &written, &start) ||
      written != text.size()) {
    throw Error(ErrorKind::kWriteFailed, PathText(path_), "cannot take the folder's lock: " + LastWindowsError());
  }
}

void LockFile::RemoveAndClose() {
  DeleteFileW(path_.c_str());
  CloseHandle(Handle(handle_));
  handle_ = INVALID_HANDLE_VALUE;
}

bool LockIsHeld(const FolderHandle& folder) {
  const HANDLE file = CreateFileW(folder.PathOf(kLockFileName).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION information{};
  bool held = false;
  if (GetFileInformationByHandle(file, &information) &&
      !(information.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
    OVERLAPPED where = At(kLockedByteHigh, 0);
    if (LockFileEx(file, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where)) {
      where = At(kLockedByteHigh, 0);
      UnlockFileEx(file, 0, 1, 0, &where);
    } else {
      held = GetLastError() == ERROR_LOCK_VIOLATION;
    }
  }
  CloseHandle(file);
  return held;
}

std::uint64_t CurrentProcessId() { return GetCurrentProcessId(); }

std::string HostName() {
  wchar_t host[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
  if (!GetComputerNameW(host, &length)) return "this computer";
  return PathText(std::filesystem::path(std::wstring(host, length)));
}

}  // namespace quor
