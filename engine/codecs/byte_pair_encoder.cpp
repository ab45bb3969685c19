// Byte-pair encoder of Type 1.0 chunks.
//
// The block format and the order of every choice are fixed (byte_pair_encoder.h). Written
// plainly, reading a block probes the hash table once per byte, and each of up to 129
// replacement steps scans all 8192 slots for the best count, then walks and rewrites the
// whole block, probing the table for every neighbour of every occurrence. This encoder makes
// the same choices with work in proportion to what changes:
//
//  - Slots. A pair's slot is fixed when the pair is first entered: it is the first free slot
//    on its probe path, and which slots are free then depends only on the pairs entered
//    before it (a slot once taken stays taken until the next block, since counts never drop
//    below 1). So entering each distinct pair once, in the order of first occurrence, gives
//    every pair the slot the plain algorithm gives it. Afterwards a pair's slot is looked up
//    instead of probed for: the pairs read with the block in a direct table indexed by
//    (left << 8 | right), the pairs a step makes (they all contain the step's new code) in
//    two small tables indexed by their other byte, and the pair at each position of the
//    block in positionSlot_. The counts read with the block are tallied without the cap of
//    255, which is applied once at the end: no count is lowered while a block is read.
//  - Best pair. Every group of 64 slots keeps a bound, never below its highest count.
//    Raising a count raises the bound with it; lowering a count leaves it, so that the many
//    lowerings cost nothing, and a bound found out of date is corrected when the best pair
//    is looked for (FindBestPair). A step then reads 128 bounds and one or a few groups, and
//    still finds the lowest slot of the highest count, so ties go to the lower slot.
//  - Replacing a pair. The block stays where it was read, its bytes linked as a list of
//    positions, and every slot keeps the positions where its pair occurs, in increasing
//    order. A step walks only the chosen pair's positions: that visits the pair's
//    occurrences in the order of the plain left-to-right pass and takes the same ones (see
//    ReplacePair). Each taken occurrence makes exactly the plain pass's four count
//    updates, in its order, since counts stop at 1 and 255 and the order decides where they
//    stop. The occurrences of the pairs it makes are added to their lists; the ones it breaks
//    are left in theirs and skipped when found changed. The bytes are moved together once,
//    after the last step.
//
// A full pair table is handled the same way in every count update: when all 8192 slots are
// taken and the pair is not among them there is no slot, and that single update is skipped
// (it goes to kNoPairSlot, past the table, which no choice ever reads).
// Slots are never freed within a block, so once the table is full it stays full until the
// next block; a pair without a slot can never be chosen, and the block stays valid.
#include "engine/codecs/byte_pair_encoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "engine/format/cmp_format.h"

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define QUOR_BPE_SSE2 1
#else
#define QUOR_BPE_SSE2 0
#endif

namespace quor {

namespace {

constexpr std::uint8_t kMaxCount = 255;

// leftCode_ of a block in which every code stands for itself.
constexpr std::array<std::uint8_t, 256> kIdentityCodes = [] {
  std::array<std::uint8_t, 256> codes{};
  for (int v = 0; v < 256; ++v) codes[v] = static_cast<std::uint8_t>(v);
  return codes;
}();

constexpr int PairKey(std::uint8_t left, std::uint8_t right) { return (left << 8) | right; }

// The first slot tried for a pair; probing goes on upwards, wrapping at the end of the table.
constexpr int PairHash(std::uint8_t left, std::uint8_t right) {
  return (left ^ (right << 5)) & (kPairSlotCount - 1);
}

#if QUOR_BPE_SSE2
__m128i Load16(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
#endif

// Highest of the n bytes at p; n is a multiple of 16.
std::uint8_t MaxByte(const std::uint8_t* p, int n) {
#if QUOR_BPE_SSE2
  __m128i m = Load16(p);
  for (int i = 16; i < n; i += 16) m = _mm_max_epu8(m, Load16(p + i));
  m = _mm_max_epu8(m, _mm_srli_si128(m, 8));
  m = _mm_max_epu8(m, _mm_srli_si128(m, 4));
  m = _mm_max_epu8(m, _mm_srli_si128(m, 2));
  m = _mm_max_epu8(m, _mm_srli_si128(m, 1));
  return static_cast<std::uint8_t>(_mm_cvtsi128_si32(m) & 0xFF);
#else
  return *std::max_element(p, p + n);
#endif
}

// Index of the first of the n bytes at p that equals value, or n; n is a multiple of 64.
// Tested 64 bytes at a time: where the first match lies differs from one search to the next,
// and a branch per 16 bytes would mispredict.
int FirstIndexOf(const std::uint8_t* p, int n, std::uint8_t value) {
  for (int i = 0; i < n; i += 64) {
#if QUOR_BPE_SSE2
    const __m128i want = _mm_set1_epi8(static_cast<char>(value));
    std::uint64_t mask = 0;
    for (int j = 0; j < 64; j += 16) {
      const auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(Load16(p + i + j), want)));
      mask |= static_cast<std::uint64_t>(bits) << j;
    }
    if (mask != 0) return i + std::countr_zero(mask);
#else
    for (int j = 0; j < 64; ++j) {
      if (p[i + j] == value) return i + j;
    }
#endif
  }
  return n;
}

}  // namespace

BytePairEncoder::BytePairEncoder() {
  std::memset(block_, 0, sizeof block_);
  std::memset(slotLeft_, 0, sizeof slotLeft_);
  std::memset(slotRight_, 0, sizeof slotRight_);
  std::memset(slotCount_, 0, sizeof slotCount_);
  std::memset(takenSlots_, 0, sizeof takenSlots_);
  std::fill(std::begin(pairSlot_), std::end(pairSlot_), kNotTaken);
  std::memset(slotTally_, 0, sizeof slotTally_);
  std::memset(next_, 0, sizeof next_);
  std::memset(prev_, 0, sizeof prev_);
  std::memset(positionSlot_, 0, sizeof positionSlot_);
  std::memset(occTail_, 0, sizeof occTail_);
  std::memset(occNext_, 0, sizeof occNext_);
  // The entries of the pairs read are the positions themselves, in every block.
  for (int e = 0; e < kOccurrenceCapacity; ++e) occPosition_[e] = static_cast<std::uint16_t>(e);
  std::memset(madeBefore_, 0, sizeof madeBefore_);
  std::memset(madeAfter_, 0, sizeof madeAfter_);
  std::memset(groupBound_, 0, sizeof groupBound_);
  std::memcpy(leftCode_, kIdentityCodes.data(), sizeof leftCode_);
  std::memset(rightCode_, 0, sizeof rightCode_);
}

std::int32_t BytePairEncoder::EncodeChunkPairs(std::span<const std::uint8_t> chunk,
                                               std::vector<std::uint8_t>& out, int threshold,
                                               int maxChars) {
  // With no room for a single distinct value a block would take in nothing and never end.
  maxChars = std::max(maxChars, 1);
  // Enough for the blocks of all but pathological data; the vector grows if it must.
  out.reserve(out.size() + chunk.size() + chunk.size() / 8 + kSectorSize);

  std::int32_t total = 0;
  std::size_t readPos = 0;
  bool chunkEnded;
  do {  // an empty chunk still gets one (empty) block
    chunkEnded = FillBlock(chunk, &readPos, maxChars);
    const std::int32_t readSize = blockSize_;

    // Codes are handed out from 255 downwards; each step goes on from the previous step's
    // code. A code is free when its byte value does not occur in the block and it is not yet
    // a pair code. Bytes that vanish from the block by replacement stay marked as present.
    int code = 256;
    for (;;) {
      do {
        --code;
      } while (code >= 0 && !(leftCode_[code] == code && rightCode_[code] == 0));
      if (code < kLowestPairCode) break;

      const int slot = FindBestPair(threshold);
      if (slot == kNoSlot) break;
      ReplacePair(slot, static_cast<std::uint8_t>(code));
      leftCode_[code] = slotLeft_[slot];
      rightCode_[code] = slotRight_[slot];
      // The replaced pair keeps its slot with count 1, so that it is never chosen again in this
      // block: later passes only raise counts of pairs that contain a new code. Its group's
      // bound was most likely its count: corrected now rather than found out of date later.
      slotCount_[slot] = 1;
      const int group = slot / kSlotGroupSize;
      groupBound_[group] = MaxByte(slotCount_ + group * kSlotGroupSize, kSlotGroupSize);
    }
    if (blockSize_ != readSize) PackBlock();
    total += WriteBlock(out);
  } while (!chunkEnded);

  out.resize(RoundUpToSector(out.size()), 0);
  return total;
}

bool BytePairEncoder::FillBlock(std::span<const std::uint8_t> chunk, std::size_t* readPos, int maxChars) {
  ResetTables();
  // The block ends after 9999 bytes, or right after the byte that brings the number of
  // distinct values to maxChars (that byte belongs to the block), or at the chunk's end.
  // Each pair is entered as the block is read: a pair takes its slot at its first
  // occurrence, exactly as in the plain algorithm (see the top of this file).
  const std::uint8_t* const source = chunk.data() + *readPos;
  const int limit = static_cast<int>(std::min<std::size_t>(chunk.size() - *readPos, kPairBlockMaxBytes));
  int size = 0;
  if (limit > 0) {
    std::uint8_t previous = source[0];
    block_[0] = previous;
    rightCode_[previous] = 1;
    size = 1;
    int distinct = 1;
    while (distinct < maxChars && size < limit) {
      // Each byte adds at most one distinct value, so the next maxChars - distinct bytes
      // cannot end the block before the last of them: they are read without a test.
      const int runEnd = std::min(limit, size + (maxChars - distinct));
      for (; size < runEnd; ++size) {
        const std::uint8_t v = source[size];
        block_[size] = v;
        distinct += rightCode_[v] ^ 1;  // without a branch on "new value", which random data mispredicts
        rightCode_[v] = 1;
        CountReadPair(size - 1, previous, v);
        previous = v;
      }
    }
  }
  blockSize_ = size;
  *readPos += static_cast<std::size_t>(size);
  if (size > 0) FinishReadBlock();  // else an empty chunk
  return *readPos == chunk.size();
}

void BytePairEncoder::ResetTables() {
  ReleaseSlots();
  std::memset(groupBound_, 0, sizeof groupBound_);
  std::memset(madeBefore_, 0, sizeof madeBefore_);
  std::memset(madeAfter_, 0, sizeof madeAfter_);
  occTail_[kNoPairSlot] = kListHead + kNoPairSlot;  // its list is only ever written to
  occUsed_ = kPairBlockCapacity;
  // Every code stands for itself; rightCode_ of a literal becomes 1 once it is read.
  std::memcpy(leftCode_, kIdentityCodes.data(), sizeof leftCode_);
  std::memset(rightCode_, 0, sizeof rightCode_);
}

void BytePairEncoder::FinishReadBlock() {
  const int size = blockSize_;
  for (int i = 0; i < size; ++i) {
    next_[i] = static_cast<std::uint16_t>(i + 1);
    prev_[i] = static_cast<std::uint16_t>(i - 1);
  }
  next_[size - 1] = kEnd;
  prev_[0] = kEnd;
  positionSlot_[size - 1] = kNoPairSlot;  // no pair starts at the last byte

  // No count was lowered while the block was read, so the counts were tallied without the
  // cap of 255, which is applied now.
  readTakenCount_ = takenCount_;
  for (int t = 0; t < takenCount_; ++t) {
    const int slot = takenSlots_[t];
    const auto count = static_cast<std::uint8_t>(std::min<int>(slotTally_[slot], kMaxCount));
    slotCount_[slot] = count;
    occNext_[occTail_[slot]] = kEnd;
    std::uint8_t& groupBound = groupBound_[slot / kSlotGroupSize];
    groupBound = std::max(groupBound, count);
  }
}

// The pair read at `position` is tallied, and the position joins the pair's occurrence
// list, so the lists are in increasing order. A pair read twice or less is never chosen
// (the counts of pairs read only fall), so its list is never walked; it is built anyway,
// since asking would cost a branch that mispredicts on most data.
inline void BytePairEncoder::CountReadPair(int position, std::uint8_t left, std::uint8_t right) {
  const std::uint16_t slot = ReadPairSlot(left, right);
  positionSlot_[position] = slot;
  ++slotTally_[slot];
  occNext_[occTail_[slot]] = static_cast<std::uint16_t>(position);
  occTail_[slot] = static_cast<std::uint16_t>(position);
}

// Frees the slots taken by the previous block. The slots' names are left as they are: a slot
// with count 0 is free whatever it names.
void BytePairEncoder::ReleaseSlots() {
  for (int t = 0; t < readTakenCount_; ++t) {
    const int slot = takenSlots_[t];
    pairSlot_[PairKey(slotLeft_[slot], slotRight_[slot])] = kNotTaken;
  }
  // Clearing the whole table takes fewer instructions than clearing the slots one by one.
  std::memset(slotCount_, 0, sizeof slotCount_);
  takenCount_ = 0;
  readTakenCount_ = 0;
}

int BytePairEncoder::FindPairSlot(std::uint8_t left, std::uint8_t right) const {
  // A full table: no probe path ends on a free slot.
  if (takenCount_ == kPairSlotCount) return kNoSlot;
  // Most paths end on the first slot. But the format's hash crowds some pairs together, the
  // new codes' pairs above all, and paths of hundreds of slots occur: 16 slots are tested at
  // a time, from the first one on (a test of the first slot alone would be a branch that
  // data rich in pairs mispredicts).
  int slot = PairHash(left, right);
#if QUOR_BPE_SSE2
  const __m128i zero = _mm_setzero_si128();
  const auto freeAmong16 = [&](int first) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(Load16(slotCount_ + first), zero)));
  };
  for (;;) {
    if (slot <= kPairSlotCount - 16) {
      const unsigned free = freeAmong16(slot);
      if (free != 0) return slot + std::countr_zero(free);
      slot = (slot + 16) & (kPairSlotCount - 1);
      continue;
    }
    // Near the table's end: the last 16 slots, those before `slot` masked off; the path then
    // goes on at slot 0. The pairs (x, code) of the first codes, 255 down to 248, all hash
    // into the last 256 slots, so paths end here often.
    const unsigned free = freeAmong16(kPairSlotCount - 16) >> (slot - (kPairSlotCount - 16));
    if (free != 0) return slot + std::countr_zero(free);
    slot = 0;
  }
#else
  while (slotCount_[slot] != 0) slot = (slot + 1) & (kPairSlotCount - 1);
  return slot;
#endif
}

// Names a free slot after the pair that enters it. The caller gives it its count.
void BytePairEncoder::TakeSlot(int slot, std::uint8_t left, std::uint8_t right) {
  slotLeft_[slot] = left;
  slotRight_[slot] = right;
  takenSlots_[takenCount_++] = static_cast<std::uint16_t>(slot);
}

// The slot of a pair read into the block; a pair read for the first time takes one. Gives
// kNoPairSlot when the table is full and the pair is not in it.
inline std::uint16_t BytePairEncoder::ReadPairSlot(std::uint8_t left, std::uint8_t right) {
  std::uint16_t& held = pairSlot_[PairKey(left, right)];
  if (held == kNotTaken) {
    const int slot = FindPairSlot(left, right);
    if (slot == kNoSlot) return kNoPairSlot;
    TakeSlot(slot, left, right);
    slotCount_[slot] = 1;  // taken: later probes pass over it; the count is set at the end
    slotTally_[slot] = 0;
    occTail_[slot] = static_cast<std::uint16_t>(kListHead + slot);
    held = static_cast<std::uint16_t>(slot);
  }
  return held;
}

// A pair broken by a replacement loses one, but a count never drops below 1. A pair without a
// slot has count 0 wherever the plain probe would land: it is lowered under kNoPairSlot, which
// nothing reads. Group bounds are left as they are: a bound may be too high, never too low.
inline void BytePairEncoder::LowerCount(std::uint16_t slot) {
  const std::uint8_t count = slotCount_[slot];
  slotCount_[slot] = static_cast<std::uint8_t>(count - (count > 1));
}

// A pair made by a replacement (it contains the new code) gains one, up to 255, and its new
// occurrence at `position` is appended to its list, as entry *used; gives its slot. The
// first time, the pair takes the first free slot on its path, or none in a full table (and
// then never, as the table stays full: its updates go to kNoPairSlot). Group bounds are
// raised once the step is over.
inline std::uint16_t BytePairEncoder::RaiseMadePairCount(MadePair* made, std::uint8_t code, std::uint8_t left,
                                                         std::uint8_t right, int position, int* used) {
  const auto entry = static_cast<std::uint16_t>(*used);
  if (made->code == code) {
    const std::uint8_t count = slotCount_[made->slot];
    slotCount_[made->slot] = static_cast<std::uint8_t>(count + (count != kMaxCount));
    occNext_[occTail_[made->slot]] = entry;
  } else {
    made->code = code;
    const int slot = FindPairSlot(left, right);
    if (slot == kNoSlot) {
      made->slot = kNoPairSlot;
      return kNoPairSlot;
    }
    TakeSlot(slot, left, right);
    slotCount_[slot] = 1;
    occNext_[kListHead + slot] = entry;
    made->slot = static_cast<std::uint16_t>(slot);
  }
  occTail_[made->slot] = entry;
  occPosition_[entry] = static_cast<std::uint16_t>(position);
  ++*used;
  return made->slot;
}

int BytePairEncoder::FindBestPair(int threshold) {
  // Every group's bound is at least its highest count. The first group whose bound is the
  // highest bound B holds count B, the highest count of all, unless its bound is out of date;
  // then the bound is corrected and the search repeats. No group before it can hold B, since
  // their bounds are lower: so the first slot with count B in that group is the lowest slot
  // of the highest count, as the plain scan finds it.
  for (;;) {
    const std::uint8_t bound = MaxByte(groupBound_, kSlotGroups);
    // Only counts above 2 are worth a code: replacing a pair that occurs twice saves nothing
    // once its table entry is paid for.
    if (bound <= 2 || bound < threshold) return kNoSlot;
    const int group = FirstIndexOf(groupBound_, kSlotGroups, bound);
    const std::uint8_t* const counts = slotCount_ + group * kSlotGroupSize;
    const int first = FirstIndexOf(counts, kSlotGroupSize, bound);
    if (first < kSlotGroupSize) return group * kSlotGroupSize + first;
    groupBound_[group] = MaxByte(counts, kSlotGroupSize);
  }
}

void BytePairEncoder::ReplacePair(int slot, std::uint8_t code) {
  // The chosen pair's list holds every position where it occurred at any time, in
  // increasing order (its count is above 2, so it has a list). The plain pass takes the
  // occurrences of the block as it stood before the step, greedily from the left: an
  // occurrence is skipped only when its left byte was taken as the right byte of the one
  // before ("a a a" becomes the code and a). Here such an entry finds its position gone from
  // the block, and an entry whose pair changed in an earlier step finds another slot there.
  // A step only changes the pairs at positions up to the one it is at (the occurrence's and
  // the one before it), so every entry still ahead sees the pair of the block before the
  // step, and the entries taken are exactly the plain pass's.
  const int takenBefore = takenCount_;
  int used = occUsed_;  // locals: the byte stores below might alias the members, as far as
  int removed = 0;      // the compiler knows
  for (int entry = occNext_[kListHead + slot]; entry != kEnd; entry = occNext_[entry]) {
    const int at = occPosition_[entry];
    if (positionSlot_[at] != slot) continue;

    // The left neighbour is the byte before, possibly a code this step has placed; the right
    // neighbour the byte after the pair, even where it starts the next occurrence. The pairs
    // broken lose one and the pairs made gain one, in the plain pass's order.
    const int second = next_[at];
    const int before = prev_[at];
    const int after = next_[second];
    if (before != kEnd) {
      const std::uint8_t p = block_[before];
      LowerCount(positionSlot_[before]);
      positionSlot_[before] = RaiseMadePairCount(&madeBefore_[p], code, p, code, before, &used);
    }
    std::uint16_t madeSlot = kNoPairSlot;
    if (after != kEnd) {
      const std::uint8_t q = block_[after];
      LowerCount(positionSlot_[second]);
      madeSlot = RaiseMadePairCount(&madeAfter_[q], code, code, q, at, &used);
    }

    // The code takes the pair's first position; the second leaves the block.
    block_[at] = code;
    positionSlot_[at] = madeSlot;
    positionSlot_[second] = kNoPairSlot;
    next_[at] = static_cast<std::uint16_t>(after);
    if (after != kEnd) prev_[after] = static_cast<std::uint16_t>(at);
    ++removed;
  }
  occUsed_ = used;
  blockSize_ -= removed;

  // Only the new code's pairs gained, and they all took their slots in this step; their
  // lists are complete.
  for (int t = takenBefore; t < takenCount_; ++t) {
    const int made = takenSlots_[t];
    occNext_[occTail_[made]] = kEnd;
    std::uint8_t& groupBound = groupBound_[made / kSlotGroupSize];
    groupBound = std::max(groupBound, slotCount_[made]);
  }
}

void BytePairEncoder::PackBlock() {
  // Position 0 never leaves the block: only the second byte of a pair does.
  int packed = 0;
  for (int at = 0; at != kEnd; at = next_[at]) block_[packed++] = block_[at];
}

std::int32_t BytePairEncoder::WriteBlock(std::vector<std::uint8_t>& out) {
  // The table is built here first: at most one count byte and two entry bytes per code, and
  // the 2 length bytes.
  std::uint8_t table[3 * 256 + 2];
  std::uint8_t* put = table;
  const auto isLiteral = [this](int v) { return leftCode_[v] == v; };
  // A code's entry is its own value for a literal, else the two bytes of its pair.
  const auto putEntry = [&](int v) {
    *put++ = leftCode_[v];
    if (!isLiteral(v)) *put++ = rightCode_[v];
  };

  // The pair table, run-length coded from code 0 to 255. A count byte of 128 + k - 1 skips
  // k literal codes (k <= 127) and is followed by the entry of the next code, unless the skip
  // reached the end. A count byte of k - 1 (k <= 128) is followed by k entries; such a run
  // also takes in a single literal code when the code after it is a pair code again, since the
  // literal's one-byte entry is cheaper than the count byte of a new run.
  int v = 0;
  while (v < 256) {
    if (isLiteral(v)) {
      int len = 1;
      ++v;
      while (len < 127 && v < 256 && isLiteral(v)) {
        ++len;
        ++v;
      }
      *put++ = static_cast<std::uint8_t>(len + 127);
      if (v == 256) break;
      putEntry(v);
      ++v;
    } else {
      int len = 0;
      ++v;
      while ((len < 127 && v < 256 && !isLiteral(v)) || (len < 125 && v < 254 && !isLiteral(v + 1))) {
        ++len;
        ++v;
      }
      *put++ = static_cast<std::uint8_t>(len);
      for (v -= len + 1; len >= 0; --len) putEntry(v++);
    }
  }

  *put++ = static_cast<std::uint8_t>(blockSize_ >> 8);
  *put++ = static_cast<std::uint8_t>(blockSize_ & 0xFF);
  out.insert(out.end(), table, put);
  out.insert(out.end(), block_, block_ + blockSize_);
  return static_cast<std::int32_t>(put - table) + blockSize_;
}

}  // namespace quor
