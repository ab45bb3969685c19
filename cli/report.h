// What the command line prints: errors as "quor: FILE: reason", and the run's summary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quor {
class Error;
}

namespace quor::cli {

void PrintError(const std::string& file, const std::string& reason);
void PrintError(const std::string& message);  // already "FILE: reason"
void PrintError(const Error& error);
// `text` as a JSON string, quotes included.
std::string JsonString(const std::string& text);
// Says what was done to `folder` on taking its lock (an interrupted run tidied up).
void PrintFolderNotes(const std::filesystem::path& folder, const std::vector<std::string>& notes);
// For the commands that read a folder: tidies up after a run that died in it, and says so.
void ReportRecovery(const std::filesystem::path& folder);
void PrintSummary(std::size_t files, std::uint64_t bytesIn, std::uint64_t bytesOut, double seconds);

}  // namespace quor::cli
