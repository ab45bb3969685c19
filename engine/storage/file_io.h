// Plain binary files for the engine and the index: every failure throws quor::Error naming
// the file and the system's reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <span>
#include <string>

#include "engine/storage/errno_text.h"
#include "engine/storage/file_stamp.h"

namespace quor {

class FolderHandle;

// A file opened for reading; others may read it too.
class InputFile {
 public:
  // A file the user named; links to it are followed.
  explicit InputFile(const std::filesystem::path& path);
  // The file at `relative` inside `folder`, reached without following a link.
  InputFile(const FolderHandle& folder, const std::filesystem::path& relative);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::uint64_t size() const { return size_; }

  // Reads exactly dst.size() bytes at the current position; a short read is an error.
  void ReadExact(std::span<std::uint8_t> dst);
  // Reads exactly dst.size() bytes at `offset`; reading past the end is an error. Several
  // threads may read at once (the decoding workers of one data file).
  void ReadAt(std::uint64_t offset, std::span<std::uint8_t> dst);
  void Seek(std::uint64_t offset);
  // Which file this is, its size and last-write time as the system tells them now; the
  // digest is left 0 (see StampOf). Throws quor::Error.
  FileStamp Examine() const;
  // Whether the file has a byte at `offset`, whatever size it reported when opened: a file can
  // hold more than its size says (a growing file, or one whose size the system does not know).
  bool HasByteAt(std::uint64_t offset);

 private:
  void TakeSizeOfOpenFile();

  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  std::uint64_t size_ = 0;
  std::mutex readMutex_;  // held by ReadAt across its seek and read where there is no pread
};

// A file created for writing.
class OutputFile {
 public:
  // Replaces a file of the same name.
  explicit OutputFile(const std::filesystem::path& path);
  // A new file at `relative` inside `folder`, reached without following a link: fails when
  // anything is there already.
  OutputFile(const FolderHandle& folder, const std::filesystem::path& relative);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The number of bytes written so far: the file is only ever appended to.
  std::uint64_t size() const { return size_; }

  void Write(std::span<const std::uint8_t> bytes);
  // Flushes what was written to the disk itself.
  void Sync();
  // Flushes and closes; errors that only show on closing are reported here, not lost.
  void Close();
  // Closes a file that a commit will move into place. Where FolderHandle::SyncFileSystem
  // cannot flush a whole file system at once (everywhere but Linux), the file is flushed to
  // disk here instead.
  void CloseForCommit();

 private:
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  std::uint64_t size_ = 0;
};

// The stamp of the open `file`, whose bytes are read for the digest. Throws quor::Error.
FileStamp StampOf(InputFile& file);

// Creates the new file `relative` in `folder` with `bytes`, flushed to disk; a file that could
// not be written whole is removed again. Throws quor::Error.
void WriteDurableFile(const FolderHandle& folder, const std::filesystem::path& relative,
                      std::span<const std::uint8_t> bytes);

}  // namespace quor
