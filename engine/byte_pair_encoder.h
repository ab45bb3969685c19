// Byte-pair encoder of Type 1.0 chunks: block-wise byte pair encoding with a hash table of
// pair counts and a run-length coded pair table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quor {

// Limits of the Type 1.0 block format, shared by the encoder, the block reader and the tests.
inline constexpr int kPairBlockCapacity = 10000;                  // FBlock's size
inline constexpr int kPairBlockMaxBytes = kPairBlockCapacity - 1;  // a block holds at most 9999 bytes
inline constexpr int kPairSlotCount = 8192;                       // slots of the pair-count hash table
inline constexpr int kLowestPairCode = 127;  // pair codes are handed out from 255 down to this one
static_assert(kPairSlotCount == 0x2000, "the slot hash masks with 0x1FFF");

// One encoder per job: its tables are the job's work area, so parallel jobs share nothing
// and encoding allocates nothing per block. Not thread-safe; use from the job's thread.
// The object is about 100 KB: keep it inside the (heap-allocated) job, not on a thread stack.
//
// How a chunk is coded: the chunk is cut into blocks of at most 9999 bytes and at most
// `maxChars` distinct byte values. Within a block the most frequent adjacent pair (counted
// in an 8192-slot hash table, counts saturating at 255) is replaced by a byte value that does
// not occur in the block, taken from 255 downwards to 127, as long as the best count is above
// 2 and at least `threshold`. Each block is written as a run-length coded pair table, a
// big-endian 2-byte length and the packed bytes; the unit expands it through the table.
//
// Every choice (which pair, which code, which slot) is part of the format: the unit's reader
// does not care, but output is compared byte for byte with other encoders of the format. This
// encoder keeps the exact choices of the plain step-by-step algorithm and only finds them
// faster (byte_pair_encoder.cpp says how).
class BytePairEncoder {
 public:
  BytePairEncoder();
  BytePairEncoder(const BytePairEncoder&) = delete;  // FPacked points into the object itself
  BytePairEncoder& operator=(const BytePairEncoder&) = delete;

  // Appends the chunk's byte-pair blocks to `out` (empty on entry), then zero bytes up to the
  // next multiple of 2048 counted from out's start. Returns L, the length of the blocks
  // without the fill. `threshold` is the smallest count of a replaced pair (2 to 6; counts of
  // 2 or less are never replaced), `maxChars` the most distinct byte values per block (80 to
  // 225; values below 1 are taken as 1 so that every block takes in at least one byte).
  std::int32_t EncodeChunkPairs(std::span<const std::uint8_t> chunk, std::vector<std::uint8_t>& out,
                                int threshold, int maxChars);

 private:
  static constexpr int kNoSlot = -1;                  // FindPairSlot: every slot holds another pair
  static constexpr std::uint16_t kNotTaken = 0xFFFF;  // in slot indexes: the pair holds no slot
  static constexpr int kSlotGroupSize = 64;
  static constexpr int kSlotGroups = kPairSlotCount / kSlotGroupSize;

  // Reads the next block from chunk[*readPos] on and resets the tables for it. Returns true
  // when the chunk has been read to its end.
  bool FillBlock(std::span<const std::uint8_t> chunk, std::size_t* readPos, int maxChars);
  // The slot of the pair (left, right): the slot that holds it, else the first free slot on
  // its probe path, else kNoSlot when the table is full. A free slot is named after the pair
  // when its count is raised; until then its name does not matter.
  int FindPairSlot(std::uint8_t left, std::uint8_t right);
  // Appends the pair table, the length and the packed bytes; returns the bytes written.
  std::int32_t WriteBlock(std::vector<std::uint8_t>& out);

  // The pair with the highest count, the lowest slot of equal counts. Returns false when no
  // count is above 2 and at least `threshold`.
  bool FindBestPair(int threshold, std::uint8_t* left, std::uint8_t* right);
  // Replaces every occurrence of (left, right), left to right without overlap, by `code`,
  // adjusting the counts of the neighbouring pairs.
  void ReplacePair(std::uint8_t left, std::uint8_t right, std::uint8_t code);
  // Count updates. They take and give slots as kNotTaken when the pair has none.
  std::uint16_t RaisePairCount(std::uint8_t left, std::uint8_t right);
  std::uint16_t RaiseCodePairCount(std::uint32_t* cached, std::uint8_t code, std::uint8_t left, std::uint8_t right);
  void RaiseCount(int slot, std::uint8_t left, std::uint8_t right);
  void MarkFullTablePairs();
  void LowerCount(std::uint16_t slot);

  // --- The work area of the format. ---
  std::uint8_t FBlock[kPairBlockCapacity];  // the current block, FBlockSize bytes
  std::uint8_t FLeftCode[256];   // left byte of code v's pair, or v itself for a literal
  std::uint8_t FRightCode[256];  // right byte of v's pair; for a literal 1 when v occurs in the block
  std::uint8_t FSlotLeft[kPairSlotCount];   // pair held by each slot ...
  std::uint8_t FSlotRight[kPairSlotCount];
  std::uint8_t FSlotCount[kPairSlotCount];  // ... and its count, 0 (free) to 255
  std::int32_t FBlockSize = 0;

  // --- Indexes over the work area that only make it faster; they never change a choice. ---
  // The slot of the pair that starts at each position of the block (kNotTaken when the pair
  // got no slot in a full table), kept up to date by every pass. A replaced occurrence finds
  // its neighbours' slots here instead of looking the pairs up.
  std::uint16_t FBlockSlots[kPairBlockCapacity];
  // A replacement pass reads one block buffer and writes the other, so that it can copy 16
  // bytes at a time without overwriting bytes it has still to read. FPacked and FPackedSlots
  // point at the buffers that hold the block between passes (FBlock and FBlockSlots right
  // after FillBlock).
  std::uint8_t FSpareBlock[kPairBlockCapacity];
  std::uint16_t FSpareSlots[kPairBlockCapacity];
  std::uint8_t* FPacked = FBlock;
  std::uint16_t* FPackedSlots = FBlockSlots;
  // Slots of the new code's pairs during one pass, by the other byte: (x, code) and (code, x).
  // The code is new, so all of its pairs are taken during the pass, and only through these.
  // An entry is code << 16 | slot: an entry for another code is from an earlier pass (codes
  // differ within a block), so the tables are cleared once per block, not once per pass.
  std::uint32_t FSlotBeforeCode[256];
  std::uint32_t FSlotAfterCode[256];
  int FTakenCount = 0;  // slots with a count above 0; they stay taken until the next block
  // Once all 8192 slots are taken no probe path ends on a free slot, and looking up a pair that
  // is not there would probe the whole table. The taken pairs are then marked here, by
  // (left << 8 | right), so that such a lookup ends at once. Built when the table fills up.
  std::uint64_t FFullTablePairs[256 * 256 / 64];
  // For each group of 64 slots a bound that no count in the group exceeds: raised with the
  // counts, lowered only when FindBestPair finds it out of date.
  std::uint8_t FGroupBound[kSlotGroups];
};

}  // namespace quor
