// What the fuzz targets share.
#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/format/byte_order.h"

namespace quor::fuzz {

namespace fs = std::filesystem;

namespace {

// Owns the scratch folder; the static instance's destructor removes it at a normal exit.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "quor-fuzz-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so the pattern must be a writable string, and it
    // holds the folder's real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("quor fuzz: cannot create a scratch folder");
      std::abort();
    }
    path_ = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

const fs::path& ScratchFolder() {
  static const Scratch scratch;
  return scratch.path();
}

void ClearScratchFolder() {
  std::error_code ec;
  // Only what lies in the folder goes; the folder itself stays, because its path is made once per
  // process.
  for (const fs::directory_entry& e : fs::directory_iterator(ScratchFolder(), ec)) fs::remove_all(e.path(), ec);
  Require(!ec, "the scratch folder cannot be emptied");
}

bool WriteScratchFile(const fs::path& path, std::span<const std::uint8_t> bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The close comes first so that it happens even after a short write, and a failure to flush
  // buffered bytes counts too.
  return std::fclose(file) == 0 && written;
}

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "quor fuzz: broken promise: %s\n", what);
  // abort runs no static destructors, so the scratch folder stays on disk after a broken promise.
  std::abort();
}

std::span<const std::uint8_t> InputParts::Next() {
  if (rest_.size() < 4) {
    rest_ = {};
    return {};
  }
  // With 10 bytes left and a length of 100, the part is the 6 bytes after the length. The check
  // above keeps the subtraction from wrapping.
  const std::size_t length = std::min<std::size_t>(LoadBE32(rest_.data()), rest_.size() - 4);
  const auto part = rest_.subspan(4, length);
  rest_ = rest_.subspan(4 + length);
  return part;
}

}  // namespace quor::fuzz
