// Which file a path names, whatever the path: two paths name the same file when their
// identities are equal (links, other spellings of the path, case on Windows).
#pragma once

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace quor {

struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  auto operator<=>(const FileIdentity&) const = default;
};

// The identity of the file at `path`, or nothing when there is none.
std::optional<FileIdentity> FileIdentityOf(const std::filesystem::path& path);

}  // namespace quor
