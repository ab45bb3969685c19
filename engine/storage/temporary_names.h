// The names a run writes under until its commit, made of the run's token (hex digits) alone so
// that they fit wherever a final name fits, however long that is: "<token>-<role>.quor-part"
// for new files in the output folder itself (the role a data file's number, "index" for the new
// 05.CMP, "journal" for the journal being written), and "<token>-<number>.quor-old" beside a
// file the commit sets aside (the number that of its move).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace quor {

inline constexpr const char* kTemporarySuffix = ".quor-part";
// Hex digits in a run's token: plenty for runs that overlap in one folder.
inline constexpr std::size_t kTokenLength = 12;
inline constexpr const char* kSetAsideSuffix = ".quor-old";

inline constexpr const char* kIndexRole = "index";
inline constexpr const char* kJournalRole = "journal";

// The name, in the output folder itself, under which a run writes a new file until its commit.
inline std::filesystem::path TemporaryPath(const std::string& token, std::string_view role) {
  return std::filesystem::path(token + "-" + std::string(role) + kTemporarySuffix);
}
inline std::filesystem::path TemporaryPath(const std::string& token, std::size_t dataFileNumber) {
  return TemporaryPath(token, std::to_string(dataFileNumber));
}

// Where the commit sets aside the file at `finalPath`, the `moveNumber`-th it replaces: beside it.
inline std::filesystem::path SetAsidePath(const std::filesystem::path& finalPath, const std::string& token,
                                          std::size_t moveNumber) {
  return finalPath.parent_path() / (token + "-" + std::to_string(moveNumber) + kSetAsideSuffix);
}

// Whether `fileName` is a name TemporaryPath makes: "<token>-<role>.quor-part", the token
// kTokenLength lower-case hex digits, the role a number, "index" or "journal". Only such files
// are a run's own to remove.
bool IsTemporaryName(std::string_view fileName);

}  // namespace quor
