// Plain rendering of the Type 1.0 byte-pair encoder: each step written out as the format
// describes it, with no index, no cache and no shortcut.
#include "tests/byte_pair/reference_byte_pair_encoder.h"

namespace quor::test {

// Each pass of the outer loop makes one block with its own pair table; only the read position
// carries over. An empty chunk still gives one block: 254 127 254 255 for a table without pairs,
// then the length 0 0.
std::int32_t ReferenceBytePairEncoder::EncodeChunkPairs(std::span<const std::uint8_t> chunk,
                                                        std::vector<std::uint8_t>& out, int threshold,
                                                        int maxChars) {
  // With 0 allowed, FillBlock would take no byte and the outer loop would never reach the end of a
  // non-empty chunk.
  if (maxChars < 1) maxChars = 1;
  std::int32_t total = 0;
  std::size_t readPos = 0;
  bool end;
  do {
    end = FillBlock(chunk, &readPos, maxChars);
    int code = 256;
    for (;;) {
      // Next free code below the previous one.
      --code;
      while (code >= 0 && !(FLeftCode[code] == code && FRightCode[code] == 0)) --code;
      // Values the block holds or has already used as codes were skipped above; a free value below
      // 127 is not handed out.
      if (code < 127) break;

      // Best count above 2, the lowest slot on a tie.
      int best = 2;
      std::uint8_t left = 0, right = 0;
      for (int slot = 0; slot < 8192; ++slot) {
        if (FSlotCount[slot] > best) {
          best = FSlotCount[slot];
          left = FSlotLeft[slot];
          right = FSlotRight[slot];
        }
      }
      // A best of 2 means that no count reached 3, which ends the block even under a threshold of
      // 1. With threshold 4, a best count of 3 ends it too.
      if (best == 2 || best < threshold) break;

      const auto newCode = static_cast<std::uint8_t>(code);
      ReplacePair(left, right, newCode);
      FLeftCode[code] = left;
      FRightCode[code] = right;
      const int slot = FindPairSlot(left, right);
      // 1 and not 0: an empty slot would cut off the probing for pairs stored beyond it, while 1
      // can never win the search again.
      if (slot != kNoSlot) FSlotCount[slot] = 1;
    }
    total += WriteBlock(out);
  } while (!end);

  while (out.size() % 2048 != 0) out.push_back(0);
  return total;
}

bool ReferenceBytePairEncoder::FillBlock(std::span<const std::uint8_t> chunk, std::size_t* readPos,
                                         int maxChars) {
  for (int slot = 0; slot < 8192; ++slot) FSlotCount[slot] = 0;
  for (int v = 0; v < 256; ++v) {
    FLeftCode[v] = static_cast<std::uint8_t>(v);
    FRightCode[v] = 0;
  }
  FBlockSize = 0;
  int distinct = 0;
  while (FBlockSize < 9999 && distinct < maxChars && *readPos < chunk.size()) {
    const std::uint8_t v = chunk[(*readPos)++];
    if (FBlockSize > 0) RaiseCount(FindPairSlot(FBlock[FBlockSize - 1], v));
    FBlock[FBlockSize] = v;
    ++FBlockSize;
    // Until a value becomes a code, its right byte only marks that the block holds it; the search
    // for a free code relies on this mark.
    if (FRightCode[v] == 0) {
      FRightCode[v] = 1;
      ++distinct;
    }
  }
  return *readPos == chunk.size();
}

// Linear probing from the pair's hash. After 8192 probes every slot holds another pair: the
// table is full and the pair gets no slot.
int ReferenceBytePairEncoder::FindPairSlot(std::uint8_t left, std::uint8_t right) {
  int slot = (left ^ (right * 32)) & 0x1FFF;
  for (int probes = 0; probes < 8192; ++probes) {
    // Looking up an unknown pair also writes it into the empty slot, which still counts as empty
    // until RaiseCount is called on it.
    if ((FSlotLeft[slot] == left && FSlotRight[slot] == right) || FSlotCount[slot] == 0) {
      FSlotLeft[slot] = left;
      FSlotRight[slot] = right;
      return slot;
    }
    slot = (slot + 1) & 0x1FFF;
  }
  return kNoSlot;
}

void ReferenceBytePairEncoder::RaiseCount(int slot) {
  // A count raised past 255 would wrap to 0 and read as an empty slot.
  if (slot != kNoSlot && FSlotCount[slot] < 255) ++FSlotCount[slot];
}

void ReferenceBytePairEncoder::LowerCount(int slot) {
  if (slot != kNoSlot && FSlotCount[slot] > 1) --FSlotCount[slot];
}

// Rewrites the block in place; w never passes r. The left neighbour comes from the part already
// rewritten: when ab becomes Z in abab, the second match lowers (Z,a) and raises (Z,Z).
void ReferenceBytePairEncoder::ReplacePair(std::uint8_t left, std::uint8_t right, std::uint8_t code) {
  const int n = FBlockSize;
  int r = 0, w = 0;
  while (r < n - 1) {
    if (FBlock[r] == left && FBlock[r + 1] == right) {
      if (r > 0) {
        const std::uint8_t p = FBlock[w - 1];
        LowerCount(FindPairSlot(p, left));
        RaiseCount(FindPairSlot(p, code));
      }
      if (r < n - 2) {
        const std::uint8_t q = FBlock[r + 2];
        LowerCount(FindPairSlot(right, q));
        RaiseCount(FindPairSlot(code, q));
      }
      FBlock[w] = code;
      ++w;
      r += 2;
      --FBlockSize;
    } else {
      FBlock[w] = FBlock[r];
      ++w;
      ++r;
    }
  }
  if (r == n - 1) FBlock[w] = FBlock[r];
}

std::int32_t ReferenceBytePairEncoder::WriteBlock(std::vector<std::uint8_t>& out) {
  const std::size_t start = out.size();
  const auto writeEntry = [&](int v) {
    out.push_back(FLeftCode[v]);
    if (FLeftCode[v] != v) out.push_back(FRightCode[v]);
  };
  int v = 0;
  while (v < 256) {
    if (FLeftCode[v] == v) {
      int len = 1;
      v = v + 1;
      while (len < 127 && v < 256 && FLeftCode[v] == v) {
        ++len;
        ++v;
      }
      out.push_back(static_cast<std::uint8_t>(len + 127));
      if (v == 256) break;
      writeEntry(v);
      ++v;
    } else {
      int len = 0;
      v = v + 1;
      // The second condition lets a lone unpaired value join the run when a pair follows it. With
      // pairs at 250 and 252 only, the run is written as 2 and then three entries, 251 taking a
      // single byte.
      while ((len < 127 && v < 256 && FLeftCode[v] != v) || (len < 125 && v < 254 && FLeftCode[v + 1] != v + 1)) {
        ++len;
        ++v;
      }
      out.push_back(static_cast<std::uint8_t>(len));
      v = v - (len + 1);
      for (int k = 0; k < len + 1; ++k) {
        writeEntry(v);
        ++v;
      }
    }
  }
  out.push_back(static_cast<std::uint8_t>(FBlockSize / 256));
  out.push_back(static_cast<std::uint8_t>(FBlockSize % 256));
  for (int i = 0; i < FBlockSize; ++i) out.push_back(FBlock[i]);
  return static_cast<std::int32_t>(out.size() - start);
}

}  // namespace quor::test
