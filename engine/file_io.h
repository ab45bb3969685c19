// Plain binary files for the engine and the index: every failure throws quor::Error naming
// the file and the system's reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>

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
  // Reads exactly dst.size() bytes at `offset`; reading past the end is an error.
  void ReadAt(std::uint64_t offset, std::span<std::uint8_t> dst);
  void Seek(std::uint64_t offset);

 private:
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  std::uint64_t size_ = 0;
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
  // Flushes and closes; errors that only show on closing are reported here, not lost.
  void Close();

 private:
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  std::uint64_t size_ = 0;
};

// The system's text for the last failed file operation.
std::string LastSystemError();

}  // namespace quor
