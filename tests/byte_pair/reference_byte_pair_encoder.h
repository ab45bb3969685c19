// Plain, step-by-step rendering of the Type 1.0 byte-pair encoder: slow, written for being
// checked by eye, and the yardstick that the production encoder must match byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quor::test {

// Same contract as quor::BytePairEncoder::EncodeChunkPairs. Every replacement step scans all
// 8192 slots for the best count and walks the whole block byte by byte; nothing is cached.
// About 35 KB; one object per thread.
class ReferenceBytePairEncoder {
 public:
  std::int32_t EncodeChunkPairs(std::span<const std::uint8_t> chunk, std::vector<std::uint8_t>& out,
                                int threshold, int maxChars);

 private:
  static constexpr int kNoSlot = -1;

  bool FillBlock(std::span<const std::uint8_t> chunk, std::size_t* readPos, int maxChars);
  int FindPairSlot(std::uint8_t left, std::uint8_t right);
  void ReplacePair(std::uint8_t left, std::uint8_t right, std::uint8_t code);
  std::int32_t WriteBlock(std::vector<std::uint8_t>& out);
  void RaiseCount(int slot);
  void LowerCount(int slot);

  std::uint8_t FBlock[10000] = {};
  std::uint8_t FLeftCode[256] = {};
  std::uint8_t FRightCode[256] = {};
  std::uint8_t FSlotLeft[8192] = {};
  std::uint8_t FSlotRight[8192] = {};
  std::uint8_t FSlotCount[8192] = {};
  std::int32_t FBlockSize = 0;
};

}  // namespace quor::test
