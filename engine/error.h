// The one error type of the engine and the index: what went wrong as a value, with the words.
#pragma once

#include <stdexcept>
#include <string>
#include <system_error>

namespace quor {

enum class ErrorKind {
  kOpenFailed,      // a file could not be opened or created
  kReadFailed,      // reading a file failed or ended early
  kWriteFailed,     // writing, resizing or deleting a file failed
  kSourceTooLarge,  // a source of 4 GiB or more cannot be described by the 32-bit fields
  kGzip,            // the gzip chunk encoder failed ("Compress GZIP: ...")
  kDamagedIndex,    // a 05.CMP that runs past its end or holds impossible values
  kDamagedData,     // a data file or chunk that does not decode
  kIndexChanged,    // the 05.CMP a run extends was changed by another program since it was read
  kStopped,         // work asked to stop before it was done (an interrupted extract)
  kFolderBusy,      // another live run holds the output folder's lock
  kOther,           // anything else the system reports, such as running out of memory
};

// Thrown by the engine and the index. what() reads "FILE: reason" when a file is known, so
// that front ends can print it as it stands.
class Error : public std::runtime_error {
 public:
  Error(ErrorKind kind, const std::string& reason) : std::runtime_error(reason), kind_(kind), reason_(reason) {}
  Error(ErrorKind kind, const std::string& file, const std::string& reason)
      : std::runtime_error(file.empty() ? reason : file + ": " + reason), kind_(kind), file_(file), reason_(reason) {}
  // A failure the system reported: its code, which front ends put in their own words where they
  // have them, and its own words for the rest.
  Error(ErrorKind kind, const std::string& file, const std::string& reason, std::error_code code)
      : Error(kind, file, reason) {
    code_ = code;
  }

  ErrorKind kind() const { return kind_; }
  const std::string& file() const { return file_; }
  const std::string& reason() const { return reason_; }
  // The system's code of the failure; empty when the reason is the engine's own.
  std::error_code code() const { return code_; }

 private:
  ErrorKind kind_;
  std::string file_;
  std::string reason_;
  std::error_code code_;
};

}  // namespace quor
