// What the command line prints.
#include "cli/report.h"

#include <cstdio>

#include "engine/error.h"
#include "engine/folder_lock.h"

namespace quor::cli {

void PrintError(const std::string& file, const std::string& reason) {
  std::fprintf(stderr, "quor: %s: %s\n", file.c_str(), reason.c_str());
}

void PrintError(const std::string& message) { std::fprintf(stderr, "quor: %s\n", message.c_str()); }

void PrintError(const Error& error) { PrintError(std::string(error.what())); }

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += c;  // UTF-8 passes as it is
    }
  }
  return out + "\"";
}

void PrintSummary(std::size_t files, std::uint64_t bytesIn, std::uint64_t bytesOut, double seconds) {
  const double ratio = bytesIn ? static_cast<double>(bytesOut) / static_cast<double>(bytesIn) : 1.0;
  const double mbPerSecond = seconds > 0 ? static_cast<double>(bytesIn) / 1e6 / seconds : 0.0;
  std::printf("%zu file(s), %llu bytes in, %llu bytes out (%.1f%%), %.2f s, %.1f MB/s\n", files,
              static_cast<unsigned long long>(bytesIn), static_cast<unsigned long long>(bytesOut), ratio * 100.0,
              seconds, mbPerSecond);
}

void PrintFolderNotes(const std::filesystem::path& folder, const std::vector<std::string>& notes) {
  for (const std::string& note : notes) PrintError(folder.string(), note);
}

void ReportRecovery(const std::filesystem::path& folder) {
  const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
  PrintFolderNotes(where, RecoverFolderIfIdle(where));
}

}  // namespace quor::cli
