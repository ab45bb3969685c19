// The names a run writes under until its commit: "<final name>.<token>.quor-part" for new
// files, "<final name>.<token>.quor-old" for the files the commit sets aside. The token is
// the run's (hex digits), with "-<number>" after it for its data files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quor {

inline constexpr const char* kTemporarySuffix = ".quor-part";
// Hex digits in a run's token: plenty for runs that overlap in one folder.
inline constexpr std::size_t kTokenLength = 12;
inline constexpr const char* kSetAsideSuffix = ".quor-old";

inline std::filesystem::path TemporaryPath(std::filesystem::path finalPath, const std::string& token) {
  finalPath += "." + token + kTemporarySuffix;
  return finalPath;
}

inline std::filesystem::path SetAsidePath(std::filesystem::path finalPath, const std::string& token) {
  finalPath += "." + token + kSetAsideSuffix;
  return finalPath;
}

// Whether `fileName` is a name TemporaryPath makes: "<name>.<token>.quor-part", the token
// kTokenLength lower-case hex digits, with "-<number>" after it for a data file. Only such
// files are a run's own to remove.
bool IsTemporaryName(std::string_view fileName);

}  // namespace quor
