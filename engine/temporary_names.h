// The names a run writes under until its commit: "<final name>.<token>.quor-part" for new
// files, "<final name>.<token>.quor-old" for the files the commit sets aside.
#pragma once

#include <filesystem>
#include <string>

namespace quor {

inline constexpr const char* kTemporarySuffix = ".quor-part";
inline constexpr const char* kSetAsideSuffix = ".quor-old";

inline std::filesystem::path TemporaryPath(std::filesystem::path finalPath, const std::string& token) {
  finalPath += "." + token + kTemporarySuffix;
  return finalPath;
}

inline std::filesystem::path SetAsidePath(std::filesystem::path finalPath, const std::string& token) {
  finalPath += "." + token + kSetAsideSuffix;
  return finalPath;
}

}  // namespace quor
