// A seam for tests of what a run leaves behind when the file layer fails or the process dies
// at a chosen moment. The file layer calls CheckFileOperation before every write, flush,
// rename and removal it makes. Only a build with test hooks (QUOR_TEST_HOOKS) has the seam,
// where an unarmed check is one relaxed atomic load; in a build to ship the check is empty
// and the programs carry nothing of it.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace quor {

enum class FileOperation { kWrite, kFlush, kRename, kRemove };

// The command line arms the seam from this environment variable, for its tests.
inline constexpr const char* kFileFaultVariable = "QUOR_FILE_FAULT";

#ifndef QUOR_TEST_HOOKS

inline void CheckFileOperation(FileOperation, const std::filesystem::path&) {}

#else

// Throws quor::Error (kWriteFailed) naming `path` when an armed failure is due, or ends the
// process at once (as kill -9 would: no cleanup, no buffers flushed) when an armed death is due.
void CheckFileOperation(FileOperation operation, const std::filesystem::path& path);

// Arms the seam from a text: "write:N", "flush:N", "rename:N" or "remove:N" make the N-th
// operation of that kind fail, and with a "+" after N ("write:N+") every later one too, as a
// full disk would; "die:N" ends the process at the N-th operation of any kind; "slow:MS" makes
// every write wait MS milliseconds first, as a slow disk would, so that a test can act while a
// run is under way. Counting starts at the call. Gives false for a text it does not understand. Empty disarms.
bool ArmFileFault(std::string_view plan);

// One file operation as the seam saw it.
struct LoggedFileOperation {
  FileOperation operation;
  std::filesystem::path path;
};

// Records every file operation from now on, in the order made, for tests of the order of a
// commit's steps. StopFileOperationLog ends the record and gives it.
void StartFileOperationLog();
std::vector<LoggedFileOperation> StopFileOperationLog();

#endif  // QUOR_TEST_HOOKS

}  // namespace quor
