// Byte-pair encoder of Type 1.0 chunks.
//
// The block format and the order of every choice are fixed (byte_pair_encoder.h). Written
// plainly, each replacement step scans all 8192 slots for the best count, then walks the
// block byte by byte and probes the hash table for every neighbour of every occurrence; with
// up to 129 steps per block that is where the time goes. This encoder makes the same choices
// with less work:
//
//  - Best pair: every group of 64 slots keeps a bound, never below its highest count. Raising
//    a count raises the bound with it; lowering a count leaves it, so that the many lowerings
//    cost nothing, and a bound found out of date is corrected when the best pair is looked
//    for (FindBestPair). A step then reads 128 bounds and one or a few groups, and still
//    finds the lowest slot of the highest count, so ties go to the lower slot.
//  - Neighbours' slots: every position of the block carries the slot of the pair that starts
//    there, so the pairs that an occurrence breaks are found without a lookup. The pairs that
//    it makes all contain the new code and are new in the pass; a table per pass, indexed by
//    the other byte, remembers where they went.
//  - Replacing a pair: the pass reads one buffer and writes the other, 16 positions at a
//    time; a window without an occurrence is copied whole, and only occurrences are handled
//    one by one.
//  - Probing, where it is still needed (reading a block, a new pair taking a slot), tests the
//    first slot directly and then 16 slots at a time. It walks the same path as the plain
//    probe, since the slot a pair lands in decides later ties.
//
// A full pair table is handled the same way in every count update: when all 8192 slots are
// taken and the pair is not among them there is no slot, and that single update is skipped.
// Slots are never freed within a block, so once the table is full it stays full until the
// next block; a pair without a slot can never be chosen, and the block stays valid.
#include "engine/byte_pair_encoder.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/cmp_format.h"

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define QUOR_BPE_SSE2 1
#else
#define QUOR_BPE_SSE2 0
#endif

namespace quor {

namespace {

constexpr std::uint8_t kMaxCount = 255;

constexpr int PairKey(std::uint8_t left, std::uint8_t right) { return (left << 8) | right; }

// The first slot tried for a pair; probing goes on upwards, wrapping at the end of the table.
constexpr int PairHash(std::uint8_t left, std::uint8_t right) {
  return (left ^ (right << 5)) & (kPairSlotCount - 1);
}

#if QUOR_BPE_SSE2
__m128i Load16(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// Bit i set when block[i] == left and block[i + 1] == right, for i in 0..15.
unsigned PairMask16(const std::uint8_t* block, __m128i left, __m128i right) {
  const __m128i here = _mm_cmpeq_epi8(Load16(block), left);
  const __m128i next = _mm_cmpeq_epi8(Load16(block + 1), right);
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(here, next)));
}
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

// Index of the first of the n bytes at p that equals value, or n; n is a multiple of 16.
int FirstIndexOf(const std::uint8_t* p, int n, std::uint8_t value) {
#if QUOR_BPE_SSE2
  const __m128i want = _mm_set1_epi8(static_cast<char>(value));
  for (int i = 0; i < n; i += 16) {
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(Load16(p + i), want)));
    if (mask != 0) return i + std::countr_zero(mask);
  }
  return n;
#else
  return static_cast<int>(std::find(p, p + n, value) - p);
#endif
}

// Position of the first occurrence of the pair (left, right) in block[0, size), or size.
int FindFirstPair(const std::uint8_t* block, int size, std::uint8_t left, std::uint8_t right) {
  int i = 0;
#if QUOR_BPE_SSE2
  const __m128i wantLeft = _mm_set1_epi8(static_cast<char>(left));
  const __m128i wantRight = _mm_set1_epi8(static_cast<char>(right));
  for (; i + 17 <= size; i += 16) {  // the window's second load ends on block[i + 16]
    const unsigned mask = PairMask16(block + i, wantLeft, wantRight);
    if (mask != 0) return i + std::countr_zero(mask);
  }
#endif
  for (; i + 1 < size; ++i) {
    if (block[i] == left && block[i + 1] == right) return i;
  }
  return size;
}

}  // namespace

BytePairEncoder::BytePairEncoder() {
  std::memset(FBlock, 0, sizeof FBlock);
  std::memset(FSpareBlock, 0, sizeof FSpareBlock);
  std::memset(FBlockSlots, 0, sizeof FBlockSlots);
  std::memset(FSpareSlots, 0, sizeof FSpareSlots);
  std::memset(FSlotLeft, 0, sizeof FSlotLeft);
  std::memset(FSlotRight, 0, sizeof FSlotRight);
  std::memset(FSlotCount, 0, sizeof FSlotCount);
  std::memset(FFullTablePairs, 0, sizeof FFullTablePairs);
  std::memset(FSlotBeforeCode, 0, sizeof FSlotBeforeCode);
  std::memset(FSlotAfterCode, 0, sizeof FSlotAfterCode);
  std::memset(FGroupBound, 0, sizeof FGroupBound);
  for (int v = 0; v < 256; ++v) {
    FLeftCode[v] = static_cast<std::uint8_t>(v);
    FRightCode[v] = 0;
  }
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

    // Codes are handed out from 255 downwards; each step goes on from the previous step's
    // code. A code is free when its byte value does not occur in the block and it is not yet
    // a pair code. Bytes that vanish from the block by replacement stay marked as present.
    int code = 256;
    for (;;) {
      do {
        --code;
      } while (code >= 0 && !(FLeftCode[code] == code && FRightCode[code] == 0));
      if (code < kLowestPairCode) break;

      std::uint8_t left, right;
      if (!FindBestPair(threshold, &left, &right)) break;
      ReplacePair(left, right, static_cast<std::uint8_t>(code));
      FLeftCode[code] = left;
      FRightCode[code] = right;
      // The replaced pair keeps its slot with count 1, so that it is never chosen again in this
      // block: later passes only raise counts of pairs that contain a new code.
      const int slot = FindPairSlot(left, right);
      if (slot != kNoSlot) FSlotCount[slot] = 1;
    }
    total += WriteBlock(out);
  } while (!chunkEnded);

  out.resize(RoundUpToSector(out.size()), 0);
  return total;
}

bool BytePairEncoder::FillBlock(std::span<const std::uint8_t> chunk, std::size_t* readPos, int maxChars) {
  // The slots' names are left as they are: a slot with count 0 is free whatever it names.
  std::memset(FSlotCount, 0, sizeof FSlotCount);
  FTakenCount = 0;
  std::memset(FGroupBound, 0, sizeof FGroupBound);
  std::memset(FSlotBeforeCode, 0, sizeof FSlotBeforeCode);  // code 0 is never a pair code
  std::memset(FSlotAfterCode, 0, sizeof FSlotAfterCode);
  for (int v = 0; v < 256; ++v) {
    FLeftCode[v] = static_cast<std::uint8_t>(v);
    FRightCode[v] = 0;  // for a literal: 1 once the value has been read into this block
  }
  FPacked = FBlock;
  FPackedSlots = FBlockSlots;

  // The block ends after 9999 bytes, or right after the byte that brings the number of
  // distinct values to maxChars (that byte belongs to the block), or at the chunk's end.
  const std::uint8_t* const source = chunk.data() + *readPos;
  const int limit = static_cast<int>(std::min<std::size_t>(chunk.size() - *readPos, kPairBlockMaxBytes));
  int size = 0;
  int distinct = 0;
  while (size < limit) {
    const std::uint8_t v = source[size];
    if (size > 0) FBlockSlots[size - 1] = RaisePairCount(FBlock[size - 1], v);
    FBlock[size++] = v;
    if (FRightCode[v] == 0) {
      FRightCode[v] = 1;
      if (++distinct == maxChars) break;
    }
  }
  FBlockSize = size;
  *readPos += static_cast<std::size_t>(size);
  return *readPos == chunk.size();
}

int BytePairEncoder::FindPairSlot(std::uint8_t left, std::uint8_t right) {
  // A full table: no probe path ends on a free slot, and probing for a pair that is not there
  // would never stop.
  if (FTakenCount == kPairSlotCount) {
    const int key = PairKey(left, right);
    if ((FFullTablePairs[key / 64] >> (key % 64) & 1) == 0) return kNoSlot;
  }
  // The path ends at the slot that holds the pair or at the first free slot, whichever comes
  // first (a free slot that still names the pair ends it at the same place: no taken slot for
  // the pair can lie beyond a free one). Most paths end on the first slot. But the format's
  // hash crowds some pairs together, the new codes' pairs above all, and paths of hundreds of
  // slots occur: beyond the first slot, 16 slots are tested at a time. "Holds the pair" and
  // "is free" are tested together, as which of them ends the path is not predictable.
  int slot = PairHash(left, right);
  if (((FSlotLeft[slot] == left) & (FSlotRight[slot] == right)) | (FSlotCount[slot] == 0)) return slot;
  slot = (slot + 1) & (kPairSlotCount - 1);
#if QUOR_BPE_SSE2
  const __m128i wantLeft = _mm_set1_epi8(static_cast<char>(left));
  const __m128i wantRight = _mm_set1_epi8(static_cast<char>(right));
  const __m128i zero = _mm_setzero_si128();
#endif
  for (;;) {
#if QUOR_BPE_SSE2
    if (slot <= kPairSlotCount - 16) {
      const __m128i holds = _mm_and_si128(_mm_cmpeq_epi8(Load16(FSlotLeft + slot), wantLeft),
                                          _mm_cmpeq_epi8(Load16(FSlotRight + slot), wantRight));
      const __m128i ends = _mm_or_si128(holds, _mm_cmpeq_epi8(Load16(FSlotCount + slot), zero));
      const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(ends));
      if (mask != 0) return slot + std::countr_zero(mask);
      slot = (slot + 16) & (kPairSlotCount - 1);
      continue;
    }
#endif
    const bool holdsPair = (FSlotLeft[slot] == left) & (FSlotRight[slot] == right);
    if (holdsPair | (FSlotCount[slot] == 0)) return slot;
    slot = (slot + 1) & (kPairSlotCount - 1);
  }
}

// Raises the count of the pair (left, right) in `slot` by one, up to 255. A pair whose count
// leaves 0 takes the slot, which is then named after it; a free slot's name does not matter.
inline void BytePairEncoder::RaiseCount(int slot, std::uint8_t left, std::uint8_t right) {
  const std::uint8_t count = FSlotCount[slot];
  const auto raised = static_cast<std::uint8_t>(count + (count != kMaxCount));
  FSlotCount[slot] = raised;
  std::uint8_t& groupBound = FGroupBound[static_cast<unsigned>(slot) / kSlotGroupSize];
  groupBound = std::max(groupBound, raised);
  if (count != 0) return;
  FSlotLeft[slot] = left;
  FSlotRight[slot] = right;
  if (++FTakenCount == kPairSlotCount) MarkFullTablePairs();
}

void BytePairEncoder::MarkFullTablePairs() {
  std::memset(FFullTablePairs, 0, sizeof FFullTablePairs);
  for (int slot = 0; slot < kPairSlotCount; ++slot) {
    const int key = PairKey(FSlotLeft[slot], FSlotRight[slot]);
    FFullTablePairs[key / 64] |= std::uint64_t{1} << (key % 64);
  }
}

// Raises the count of a pair while the block is read; gives its slot.
inline std::uint16_t BytePairEncoder::RaisePairCount(std::uint8_t left, std::uint8_t right) {
  // The first slot tried ends most probe paths; test it here, without a call.
  int slot = PairHash(left, right);
  const bool endsPath = ((FSlotLeft[slot] == left) & (FSlotRight[slot] == right)) | (FSlotCount[slot] == 0);
  if (!endsPath || FTakenCount == kPairSlotCount) slot = FindPairSlot(left, right);
  if (slot == kNoSlot) return kNotTaken;
  RaiseCount(slot, left, right);
  return static_cast<std::uint16_t>(slot);
}

// Raises the count of a pair with the code of the current pass; *cached is its entry in
// FSlotBeforeCode or FSlotAfterCode. The code is new, so a pair without an entry for this
// code has no slot yet: it takes the first free one on its path, or none in a full table.
inline std::uint16_t BytePairEncoder::RaiseCodePairCount(std::uint32_t* cached, std::uint8_t code,
                                                         std::uint8_t left, std::uint8_t right) {
  if ((*cached >> 16) != code) {
    if (FTakenCount == kPairSlotCount) return kNotTaken;
    *cached = std::uint32_t{code} << 16 | static_cast<std::uint32_t>(FindPairSlot(left, right));
  }
  const auto slot = static_cast<std::uint16_t>(*cached);
  RaiseCount(slot, left, right);
  return slot;
}

// A count never drops below 1, so a slot once taken stays taken until the next block; and a
// pair without a slot has count 0 wherever the plain probe would land: nothing to lower.
// Group bounds are left as they are: a bound may be too high, never too low.
inline void BytePairEncoder::LowerCount(std::uint16_t slot) {
  if (slot == kNotTaken) return;
  const std::uint8_t count = FSlotCount[slot];
  FSlotCount[slot] = static_cast<std::uint8_t>(count - (count > 1));
}

bool BytePairEncoder::FindBestPair(int threshold, std::uint8_t* left, std::uint8_t* right) {
  // Every group's bound is at least its highest count. The first group whose bound is the
  // highest bound B holds count B, the highest count of all, unless its bound is out of date;
  // then the bound is corrected and the search repeats. No group before it can hold B, since
  // their bounds are lower: so the first slot with count B in that group is the lowest slot
  // of the highest count, as the plain scan finds it.
  for (;;) {
    const std::uint8_t bound = MaxByte(FGroupBound, kSlotGroups);
    // Only counts above 2 are worth a code: replacing a pair that occurs twice saves nothing
    // once its table entry is paid for.
    if (bound <= 2 || bound < threshold) return false;
    const int group = FirstIndexOf(FGroupBound, kSlotGroups, bound);
    const std::uint8_t* const counts = FSlotCount + group * kSlotGroupSize;
    const int first = FirstIndexOf(counts, kSlotGroupSize, bound);
    if (first < kSlotGroupSize) {
      *left = FSlotLeft[group * kSlotGroupSize + first];
      *right = FSlotRight[group * kSlotGroupSize + first];
      return true;
    }
    FGroupBound[group] = MaxByte(counts, kSlotGroupSize);
  }
}

void BytePairEncoder::ReplacePair(std::uint8_t left, std::uint8_t right, std::uint8_t code) {
  const std::uint8_t* const in = FPacked;
  const std::uint16_t* const inSlots = FPackedSlots;
  const int size = FBlockSize;
  int r = FindFirstPair(in, size, left, right);
  if (r == size) return;  // a count can outlive the pair's occurrences; nothing to replace

  std::uint8_t* const out = (in == FBlock) ? FSpareBlock : FBlock;
  std::uint16_t* const outSlots = (in == FBlock) ? FSpareSlots : FBlockSlots;
  std::memcpy(out, in, static_cast<std::size_t>(r));
  std::memcpy(outSlots, inSlots, static_cast<std::size_t>(r) * sizeof *inSlots);
  int w = r;
#if QUOR_BPE_SSE2
  const __m128i wantLeft = _mm_set1_epi8(static_cast<char>(left));
  const __m128i wantRight = _mm_set1_epi8(static_cast<char>(right));
#endif
  for (;;) {
    // An occurrence at r. Its left neighbour is the last byte written (possibly a code placed
    // by this pass), its right neighbour the unchanged byte after the pair. The pairs it
    // breaks lose one, the pairs it makes gain one. Counts stop at 1 and 255, so the result
    // depends on the order of the occurrences: strictly left to right, as in the plain pass.
    if (r > 0) {
      const std::uint8_t before = out[w - 1];
      LowerCount(outSlots[w - 1]);
      outSlots[w - 1] = RaiseCodePairCount(&FSlotBeforeCode[before], code, before, code);
    }
    if (r < size - 2) {
      const std::uint8_t after = in[r + 2];
      LowerCount(inSlots[r + 1]);
      outSlots[w] = RaiseCodePairCount(&FSlotAfterCode[after], code, code, after);
    }
    out[w++] = code;
    r += 2;  // occurrences never overlap: the search goes on after this one

    // Copy bytes and their slots up to the next occurrence. Each window is stored whole; what
    // it puts past the occurrence is overwritten by the writes that follow.
    bool found = false;
#if QUOR_BPE_SSE2
    for (; r + 17 <= size; r += 16, w += 16) {
      const unsigned mask = PairMask16(in + r, wantLeft, wantRight);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + w), Load16(in + r));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(outSlots + w),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(inSlots + r)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(outSlots + w + 8),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(inSlots + r + 8)));
      if (mask != 0) {
        const int skip = std::countr_zero(mask);
        r += skip;
        w += skip;
        found = true;
        break;
      }
    }
#endif
    if (!found) {
      for (; r + 1 < size; ++r, ++w) {
        if (in[r] == left && in[r + 1] == right) {
          found = true;
          break;
        }
        out[w] = in[r];
        outSlots[w] = inSlots[r];
      }
    }
    if (!found) {
      if (r < size) out[w++] = in[r];  // the last byte, not part of a pair
      break;
    }
  }
  FPacked = out;
  FPackedSlots = outSlots;
  FBlockSize = w;
}

std::int32_t BytePairEncoder::WriteBlock(std::vector<std::uint8_t>& out) {
  const std::size_t start = out.size();
  const auto isLiteral = [this](int v) { return FLeftCode[v] == v; };
  // A code's entry is its own value for a literal, else the two bytes of its pair.
  const auto putEntry = [&](int v) {
    out.push_back(FLeftCode[v]);
    if (!isLiteral(v)) out.push_back(FRightCode[v]);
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
      out.push_back(static_cast<std::uint8_t>(len + 127));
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
      out.push_back(static_cast<std::uint8_t>(len));
      for (v -= len + 1; len >= 0; --len) putEntry(v++);
    }
  }

  out.push_back(static_cast<std::uint8_t>(FBlockSize >> 8));
  out.push_back(static_cast<std::uint8_t>(FBlockSize & 0xFF));
  out.insert(out.end(), FPacked, FPacked + FBlockSize);
  return static_cast<std::int32_t>(out.size() - start);
}

}  // namespace quor
