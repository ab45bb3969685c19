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

namespace quor {

// A file opened for reading; others may read it too.
class InputFile {
 public:
  explicit InputFile(const std::filesystem::path& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::uint64_t size() const { return size_; }

  // Reads exactly dst.size() bytes at the current position; a short read is an error.
  void ReadExact(std::span<std::uint8_t> dst);
  // Reads exactly dst.size() bytes at `offset`; reading past the end is an error. Several
  // threads may read at once (the decoding workers of one data file); they take turns.
  void ReadAt(std::uint64_t offset, std::span<std::uint8_t> dst);
  void Seek(std::uint64_t offset);

 private:
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  std::uint64_t size_ = 0;
  std::mutex readMutex_;  // held by ReadAt across its seek and read
};

// A file created for writing, replacing a file of the same name.
class OutputFile {
 public:
  explicit OutputFile(const std::filesystem::path& path);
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
  // Closes a file that a commit will move into place. Where SyncFileSystem cannot flush a whole
  // file system at once (everywhere but Linux), the file is flushed to disk here instead.
  void CloseForCommit();

 private:
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  std::uint64_t size_ = 0;
};

// The system's text for the last failed file operation.
std::string LastSystemError();

// Renames `from` to `to`, replacing a file there. Throws quor::Error naming `to`.
void RenameFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes the file or empty folder at `path`; a missing one is not an error. Throws quor::Error.
void RemovePath(const std::filesystem::path& path);

// Makes the files written so far under `folder`, and their names, durable before anything
// depends on them: one syncfs where the system has it, else the folder itself (the files were
// flushed by CloseForCommit). Throws quor::Error.
void SyncFileSystem(const std::filesystem::path& folder);

// Makes the names in `folder` (new, renamed or removed files) durable. Throws quor::Error.
void SyncFolder(const std::filesystem::path& folder);

// Creates (replacing) the file at `path` with `bytes`, flushed to disk. Throws quor::Error.
void WriteDurableFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace quor
