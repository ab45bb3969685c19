// What the fuzz targets share: a scratch folder for the files the readers open, the parts of
// an input, and a check that stops the process when a promise of the code breaks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace quor::fuzz {

// A folder of this process under the system's temporary folder, created on first use and
// removed when the process exits normally.
const std::filesystem::path& ScratchFolder();

// Empties the scratch folder, so that every input starts from nothing.
void ClearScratchFolder();

// Creates (replacing) the file at `path` with `bytes`, and the folders above it inside the
// scratch folder. Gives false when the file system refuses (a name too long, a file where a
// folder would be): a hostile entry name may ask for any of that.
bool WriteScratchFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Aborts with `what` on stderr when `holds` is false, so that libFuzzer keeps the input and the
// replay test fails.
void Require(bool holds, const char* what);

// Cuts an input into parts, each a big-endian 32-bit length and that many bytes. A length that
// runs past the end takes what is left, so every mutation still reads as parts.
class InputParts {
 public:
  explicit InputParts(std::span<const std::uint8_t> input) : rest_(input) {}

  bool AtEnd() const { return rest_.empty(); }
  // The next part; empty at the end of the input.
  std::span<const std::uint8_t> Next();
  // Everything not yet taken.
  std::span<const std::uint8_t> Rest() const { return rest_; }

 private:
  std::span<const std::uint8_t> rest_;
};

}  // namespace quor::fuzz
