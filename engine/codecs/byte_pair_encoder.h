// Byte-pair encoder of Type 1.0 chunks: block-wise byte pair encoding with a hash table of
// pair counts and a run-length coded pair table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quor {

// Limits of the Type 1.0 block format, shared by the encoder, the block reader and the tests.
inline constexpr int kPairBlockCapacity = 10000;                  // block_'s size
inline constexpr int kPairBlockMaxBytes = kPairBlockCapacity - 1;  // a block holds at most 9999 bytes
inline constexpr int kPairSlotCount = 8192;                       // slots of the pair-count hash table
inline constexpr int kLowestPairCode = 127;  // pair codes are handed out from 255 down to this one
static_assert(kPairSlotCount == 0x2000, "the slot hash masks with 0x1FFF");

// One encoder per job: its tables are the job's work area, so parallel jobs share nothing
// and encoding allocates nothing per block. Not thread-safe; use from the job's thread.
// The object is about 410 KB: keep it inside the (heap-allocated) job, not on a thread stack.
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
  BytePairEncoder(const BytePairEncoder&) = delete;  // a work area, not a value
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
  static constexpr std::uint16_t kNotTaken = 0xFFFF;  // pairSlot_: the pair holds no slot
  // The slot of "no pair": of the last position, of positions that left the block and of
  // pairs without a slot in a full table. Past the 8192 real slots, so that no best-pair
  // search or probe ever sees it, and never chosen; updates that reach it change nothing
  // that matters, so they need no test.
  static constexpr std::uint16_t kNoPairSlot = kPairSlotCount;
  static constexpr int kSlotEntries = kPairSlotCount + 1;
  static constexpr std::uint16_t kEnd = 0xFFFF;       // end of a position list or an occurrence list
  static constexpr int kSlotGroupSize = 64;
  static constexpr int kSlotGroups = kPairSlotCount / kSlotGroupSize;
  static_assert(kSlotGroupSize % 64 == 0 && kSlotGroups % 64 == 0, "the best-pair search reads 64 bytes at a time");
  // Entries of the occurrence lists: first one per position, for the pair read there, then
  // the occurrences made by replacements, at most two per replaced occurrence, of which there
  // are fewer than the bytes read (each removes one).
  static constexpr int kMadeCapacity = 2 * kPairBlockCapacity;
  static constexpr int kOccurrenceCapacity = kPairBlockCapacity + kMadeCapacity;
  // Each slot's list starts at a pseudo entry of its own, past the real ones, so that linking
  // an occurrence is the same store whether or not it is the list's first.
  static constexpr int kListHead = kOccurrenceCapacity;
  static constexpr int kLinkCapacity = kListHead + kSlotEntries;
  static_assert(kLinkCapacity < kEnd, "entries are numbered in 16 bits, kEnd apart");

  // Reads the next block from chunk[*readPos] on and resets the tables for it. Returns true
  // when the chunk has been read to its end.
  bool FillBlock(std::span<const std::uint8_t> chunk, std::size_t* readPos, int maxChars);
  // The slot that the pair (left, right) enters: the first free slot on its probe path, or
  // kNoSlot when the table is full. Only asked for a pair that holds no slot, where the plain
  // probe ends at the first free slot; the slots that pairs hold are kept in indexes (pairSlot_
  // for the pairs read, madeBefore_ / madeAfter_ for the new codes' pairs).
  int FindPairSlot(std::uint8_t left, std::uint8_t right) const;
  // Appends the pair table, the length and the packed bytes; returns the bytes written.
  std::int32_t WriteBlock(std::vector<std::uint8_t>& out);

  // The slot of the pair with the highest count, the lowest slot of equal counts; kNoSlot
  // when no count is above 2 and at least `threshold`.
  int FindBestPair(int threshold);
  // Replaces every occurrence of the slot's pair, left to right without overlap, by `code`,
  // adjusting the counts of the neighbouring pairs.
  void ReplacePair(int slot, std::uint8_t code);
  // Moves the bytes still linked into block_[0, blockSize_).
  void PackBlock();

  // The new code's pairs of one step, (x, code) and (code, x), by the other byte x.
  struct MadePair {
    std::uint16_t code;  // the step's code: a different one means not made yet in this step
    std::uint16_t slot;  // kNoPairSlot in a full table
  };

  // Parts of FillBlock: clearing the previous block's tables; entering and counting the pair
  // read at `position`; linking the positions and capping the counts once all are read.
  void ResetTables();
  void CountReadPair(int position, std::uint8_t left, std::uint8_t right);
  void FinishReadBlock();

  // Slot bookkeeping.
  void TakeSlot(int slot, std::uint8_t left, std::uint8_t right);
  void ReleaseSlots();
  std::uint16_t ReadPairSlot(std::uint8_t left, std::uint8_t right);
  std::uint16_t RaiseMadePairCount(MadePair* made, std::uint8_t code, std::uint8_t left, std::uint8_t right,
                                   int position, int* used);
  void LowerCount(std::uint16_t slot);

  // --- The work area of the format. ---
  // Between FillBlock and PackBlock, block_ holds each byte at the position it was read at,
  // and next_ / prev_ link the positions still in the block; PackBlock closes the gaps.
  std::uint8_t block_[kPairBlockCapacity];
  std::uint8_t leftCode_[256];   // left byte of code v's pair, or v itself for a literal
  std::uint8_t rightCode_[256];  // right byte of v's pair; for a literal 1 when v occurs in the block
  std::uint8_t slotLeft_[kPairSlotCount];   // pair held by each slot ...
  std::uint8_t slotRight_[kPairSlotCount];
  std::uint8_t slotCount_[kSlotEntries];  // ... and its count, 0 (free) to 255; then kNoPairSlot's
  std::int32_t blockSize_ = 0;

  // --- Indexes over the work area that only make it faster; they never change a choice. ---
  // The taken slots, in the order they were taken: what the next block has to free.
  std::uint16_t takenSlots_[kPairSlotCount];
  int takenCount_ = 0;
  // The slot held by each pair read into the block, by (left << 8 | right); kNotTaken for
  // other pairs. The new codes' pairs are not entered: none of them is ever read.
  std::uint16_t pairSlot_[256 * 256];
  int readTakenCount_ = 0;  // the first slots in takenSlots_, taken by pairs in pairSlot_
  // Occurrences of each slot's pair while the block is read; slotCount_ is their number up to 255.
  std::uint16_t slotTally_[kSlotEntries];
  // The block as a list of positions: the next and the previous position still in the block,
  // kEnd at either end. A position that left the block keeps its stale links.
  std::uint16_t next_[kPairBlockCapacity];
  std::uint16_t prev_[kPairBlockCapacity];
  // The slot of the pair that starts at each position still in the block; kNoPairSlot for the
  // last position, for positions that left the block and for pairs without a slot.
  std::uint16_t positionSlot_[kPairBlockCapacity];
  // Where each slot's pair occurs: a list of entries in increasing order of position (a pair
  // read twice or less has one too, but its count can only fall, so it is never walked).
  // Entries are not removed when an occurrence vanishes; whoever walks a list checks each
  // entry. Entry e < kPairBlockCapacity is position e, for the pair read there: each
  // position is in one such list. A later entry is an occurrence made by a replacement; its
  // pair contains that step's code, so its list is only ever appended to during that step
  // (and ended with kEnd once the step is over).
  std::uint16_t occNext_[kLinkCapacity];  // the list's next entry, or kEnd; from kListHead, the first
  std::uint16_t occTail_[kSlotEntries];  // the last entry of each slot's list
  std::uint16_t occPosition_[kOccurrenceCapacity];  // each entry's position: e itself below kPairBlockCapacity
  int occUsed_ = 0;  // entries in use, kPairBlockCapacity and up
  // The pairs (x, code) and (code, x) of the current step. The code is new, so all of these
  // pairs are made during the step, and only through these tables. Codes differ within a
  // block, so the tables are cleared once per block, not once per step (code 0 is never a
  // pair code).
  MadePair madeBefore_[256];
  MadePair madeAfter_[256];
  // For each group of 64 slots a bound that no count in the group exceeds: raised with the
  // counts, lowered only when FindBestPair finds it out of date.
  std::uint8_t groupBound_[kSlotGroups];
};

}  // namespace quor
