// Plain binary files for the engine and the index.
#include "engine/storage/file_io.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>
#include <system_error>

#include "engine/error.h"
#include "engine/storage/fault_injection.h"
#include "engine/storage/folder_handle.h"
#include "engine/text/path_text.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include "engine/storage/windows_error.h"
#include "engine/storage/windows_stream.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quor {

namespace {

// Reads and writes binary files through C streams, opened by path with OpenFile or inside a
// FolderHandle. An InputFile notes its size on opening; ReadAt and StampOf keep to that size,
// while Examine and HasByteAt ask the open file afresh. An OutputFile passes through
// CheckFileOperation before it writes or syncs, and needs Write, Sync and Close in that order.
// Destructors close without reporting a failure, so a caller that must know its data was written
// calls Close itself.
std::FILE* OpenFile(const std::filesystem::path& path, bool forWriting) {
#ifdef _WIN32
  // Shared for deleting too, as files are on POSIX systems: a commit must be able to move an
  // index aside while a reader of it is still open.
  const HANDLE handle = CreateFileW(path.c_str(), forWriting ? GENERIC_WRITE : GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    forWriting ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    // Callers build their error with SystemFailure, which reads errno, so the Windows code is
    // translated here. Everything but a missing file or path, a sharing conflict included, becomes
    // EACCES.
    errno = GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES;
    return nullptr;
  }
  return StreamOfHandle(handle, forWriting);
#else
  return std::fopen(path.c_str(), forWriting ? "wb" : "rb");
#endif
}

// Takes 64-bit offsets because plain fseek takes a long, which on Windows ends at 2 GiB. Gives
// nonzero on failure.
int SeekTo(std::FILE* file, std::uint64_t offset) {
#ifdef _WIN32
  return _fseeki64(file, static_cast<__int64>(offset), SEEK_SET);
#else
  return fseeko(file, static_cast<off_t>(offset), SEEK_SET);
#endif
}


}  // namespace

InputFile::InputFile(const std::filesystem::path& path) : path_(path) {
  std::error_code ec;
  // A missing path is not refused here: it fails both checks below and goes on to OpenFile, whose
  // errno gives the reason.
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (std::filesystem::is_directory(status)) {
    throw Error(ErrorKind::kOpenFailed, PathText(path), "is a folder, not a file",
                std::make_error_code(std::errc::is_a_directory));
  }
  // Opening a pipe would wait for a writer for ever, and a device may never end.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    throw Error(ErrorKind::kOpenFailed, PathText(path), "is not a regular file (a pipe, device or socket)");
  }
  file_ = OpenFile(path, false);
  if (!file_) throw SystemFailure(ErrorKind::kOpenFailed, PathText(path));
  TakeSizeOfOpenFile();
}

InputFile::InputFile(const FolderHandle& folder, const std::filesystem::path& relative)
    : path_(folder.PathOf(relative)), file_(folder.OpenForReading(relative)) {
  TakeSizeOfOpenFile();
}

// Asks the open stream, not the path, so the size belongs to the file being read even if its name
// has since been given to another.
void InputFile::TakeSizeOfOpenFile() {
#ifdef _WIN32
  struct _stati64 status {};
  const bool known = _fstati64(_fileno(file_), &status) == 0;
#else
  struct stat status {};
  const bool known = fstat(fileno(file_), &status) == 0;
#endif
  if (!known) {
    // The reason is taken before fclose, which may change errno. The stream is closed here because
    // both callers are constructors, and the destructor does not run when a constructor throws.
    const std::string reason = LastSystemError();
    std::fclose(file_);
    file_ = nullptr;
    throw Error(ErrorKind::kOpenFailed, PathText(path_), reason);
  }
  size_ = static_cast<std::uint64_t>(status.st_size);
}

InputFile::~InputFile() {
  if (file_) std::fclose(file_);
}

// A file that gives fewer bytes than its size said has most likely been cut meanwhile.
constexpr const char* kEndedEarly = "the file ended early (was it changed while being read?)";

void InputFile::ReadExact(std::span<std::uint8_t> dst) {
  if (dst.empty()) return;
  const std::size_t got = std::fread(dst.data(), 1, dst.size(), file_);
  if (got != dst.size()) {
    throw Error(ErrorKind::kReadFailed, PathText(path_),
                std::ferror(file_) ? LastSystemError() : kEndedEarly);
  }
}

// Seeking past the end is not an error in itself; a later ReadExact falls short there, and
// HasByteAt relies on it.
void InputFile::Seek(std::uint64_t offset) {
  if (SeekTo(file_, offset) != 0) throw SystemFailure(ErrorKind::kReadFailed, PathText(path_));
}

FileStamp InputFile::Examine() const {
  FileStamp stamp;
#ifdef _WIN32
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file_))), &information)) {
    throw WindowsFailure(ErrorKind::kReadFailed, PathText(path_));
  }
  stamp.identity = {information.dwVolumeSerialNumber,
                    (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
  stamp.size = (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow;
  // Counts 100-nanosecond steps here but nanoseconds in the other branch, so stamps compare only
  // with stamps taken on the same kind of system.
  stamp.modified = static_cast<std::int64_t>((std::uint64_t{information.ftLastWriteTime.dwHighDateTime} << 32) |
                                             information.ftLastWriteTime.dwLowDateTime);
#else
  struct stat status {};
  if (fstat(fileno(file_), &status) != 0) throw SystemFailure(ErrorKind::kReadFailed, PathText(path_));
  stamp.identity = {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
  stamp.size = static_cast<std::uint64_t>(status.st_size);
  stamp.modified = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
#endif
  return stamp;
}

// Moves the stream's position, so a ReadExact after it needs a Seek first. In a file of 10 bytes,
// offset 9 gives true and offset 10 gives false; the end-of-file mark that leaves is cleared
// again.
bool InputFile::HasByteAt(std::uint64_t offset) {
  Seek(offset);
  std::uint8_t byte = 0;
  const bool got = std::fread(&byte, 1, 1, file_) == 1;
  if (!got && std::ferror(file_)) throw SystemFailure(ErrorKind::kReadFailed, PathText(path_));
  std::clearerr(file_);
  return got;
}

void InputFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> dst) {
  // Subtracts instead of adding offset and length, whose sum could wrap round. With a size of 100
  // and offset 90, 20 bytes are refused because only 10 remain.
  if (offset > size_ || dst.size() > size_ - offset) {
    throw Error(ErrorKind::kReadFailed, PathText(path_),
                "needs " + std::to_string(dst.size()) + " bytes at offset " + std::to_string(offset) +
                    " but the file is only " + std::to_string(size_) + " bytes long");
  }
#ifdef _WIN32
  // This branch moves the stream's position and the pread branch does not, so no caller may count
  // on the position after ReadAt.
  std::lock_guard lock(readMutex_);
  Seek(offset);
  ReadExact(dst);
#else
  // pread leaves the file's position alone, so the decoding workers read side by side.
  std::size_t done = 0;
  // pread may give less than was asked: if 60 of 100 bytes come, the next turn asks for 40 at
  // offset + 60. A signal before any byte arrives only repeats the call, while 0 means the file is
  // now shorter than size_.
  while (done < dst.size()) {
    const ssize_t got = pread(fileno(file_), dst.data() + done, dst.size() - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      throw Error(ErrorKind::kReadFailed, PathText(path_),
                  got < 0 ? LastSystemError() : kEndedEarly);
    }
    done += static_cast<std::size_t>(got);
  }
#endif
}

OutputFile::OutputFile(const std::filesystem::path& path) : path_(path) {
  file_ = OpenFile(path, true);
  if (!file_) throw SystemFailure(ErrorKind::kOpenFailed, PathText(path));
}

OutputFile::OutputFile(const FolderHandle& folder, const std::filesystem::path& relative)
    : path_(folder.PathOf(relative)), file_(folder.CreateNew(relative)) {}

OutputFile::~OutputFile() {
  if (file_) std::fclose(file_);
}

void OutputFile::Write(std::span<const std::uint8_t> bytes) {
  // An empty write returns before the check, so it does not count as an operation for an armed
  // fault.
  if (bytes.empty()) return;
  CheckFileOperation(FileOperation::kWrite, path_);
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    throw SystemFailure(ErrorKind::kWriteFailed, PathText(path_));
  }
  // Counts what the stream accepted, which may still be in its buffer; a full disk may show only
  // in Sync or Close. After a failed write the count stays as it was, though part of the bytes may
  // have gone out.
  size_ += bytes.size();
}

void OutputFile::Close() {
  if (!file_) return;
  std::FILE* file = file_;
  // Cleared before fclose, which ends the stream even when it fails; otherwise the destructor
  // would close it a second time. A second Close does nothing.
  file_ = nullptr;
  if (std::fclose(file) != 0) throw SystemFailure(ErrorKind::kWriteFailed, PathText(path_));
}

void OutputFile::CloseForCommit() {
#ifndef __linux__
  // Left out on Linux, where CommitFolder calls SyncFileSystem before it writes the journal, so
  // the files must be closed before that call.
  Sync();
#endif
  Close();
}

void OutputFile::Sync() {
  CheckFileOperation(FileOperation::kFlush, path_);
  // The stream's buffer must reach the system first, as the flush below covers only what the
  // system already holds.
  if (std::fflush(file_) != 0) throw SystemFailure(ErrorKind::kWriteFailed, PathText(path_));
#ifdef _WIN32
  if (!FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file_))))) {
    throw WindowsFailure(ErrorKind::kWriteFailed, PathText(path_));
  }
#else
  if (fsync(fileno(file_)) != 0) throw SystemFailure(ErrorKind::kWriteFailed, PathText(path_));
#endif
}

FileStamp StampOf(InputFile& file) {
  FileStamp stamp = file.Examine();
  std::vector<std::uint8_t> buffer(1 << 16);
  uLong crc = crc32(0, nullptr, 0);
  // The bytes the file had when it was opened; a file changed in place since shows in the size
  // or the time.
  for (std::uint64_t offset = 0; offset < file.size();) {
    // The last piece is cut to what remains: a file of 70000 bytes is read as 65536 and then 4464.
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), file.size() - offset));
    file.ReadAt(offset, std::span(buffer.data(), n));
    crc = crc32(crc, buffer.data(), static_cast<uInt>(n));
    offset += n;
  }
  stamp.digest = static_cast<std::uint32_t>(crc);
  return stamp;
}

void WriteDurableFile(const FolderHandle& folder, const std::filesystem::path& relative,
                      std::span<const std::uint8_t> bytes) {
  // Outside the try on purpose: if creation fails because something already has this name, that
  // file is not ours and must not be removed.
  OutputFile file(folder, relative);
  try {
    file.Write(bytes);
    file.Sync();
    file.Close();
  } catch (const Error&) {
    try {
      folder.Remove(relative);
    } catch (const Error&) {
      // The next command in the folder removes it: it bears a run's temporary name.
    }
    // Passes on the first failure; one from the removal is swallowed above and does not replace
    // it.
    throw;
  }
}

}  // namespace quor
