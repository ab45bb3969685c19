// A source as the run measured it when it was planned, so that a change during the run shows.
#pragma once

#include <cstdint>
#include <filesystem>

namespace quor {

struct SourceStamp {
  std::uint64_t length = 0;
  std::filesystem::file_time_type modified{};
  bool operator==(const SourceStamp&) const = default;
};

// Measures the source at `path`. Throws quor::Error naming it when it is missing, is not a
// regular file (a pipe, a device or a socket never ends or cannot be read twice), or is 4 GiB
// or larger (the index's 32-bit fields cannot describe it).
SourceStamp MeasureSource(const std::filesystem::path& path);

// Throws quor::Error naming `path` when the source no longer matches `planned`.
void CheckSourceUnchanged(const std::filesystem::path& path, const SourceStamp& planned);

}  // namespace quor
