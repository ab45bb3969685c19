// Reader of Type 1.0 chunks: parses each block's pair table, checks it, and expands the packed
// bytes through it without recursion.
#include "engine/codecs/byte_pair_decoder.h"

#include <array>
#include <string>

#include "engine/codecs/byte_pair_encoder.h"
#include "engine/error.h"

namespace quor {

namespace {

// The pair table of one block. A code stands for itself or for the pair (left, right); the
// expansion lengths are filled in by CheckPairTable.
struct PairTable {
  std::array<std::uint8_t, 256> left{};
  std::array<std::uint8_t, 256> right{};
  std::array<bool, 256> isPair{};
  std::array<int, 256> length{};  // bytes a code expands to, capped just above a block's maximum
};

[[noreturn]] void Damaged(std::size_t offset, const std::string& what) {
  throw Error(ErrorKind::kDamagedData, "damaged byte-pair block data at offset " + std::to_string(offset) + ": " + what);
}

// Reads bytes of `coded` in order and says where it ran out.
class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> coded) : coded_(coded) {}
  bool AtEnd() const { return pos_ == coded_.size(); }
  std::size_t Offset() const { return pos_; }
  std::uint8_t Next(const char* what) {
    if (pos_ == coded_.size()) Damaged(pos_, std::string(what) + " cut short by the end of the data");
    return coded_[pos_++];
  }
  std::span<const std::uint8_t> Take(std::size_t n, const char* what) {
    if (coded_.size() - pos_ < n) {
      Damaged(pos_, std::string(what) + " cut short: " + std::to_string(n) + " bytes announced, " +
                        std::to_string(coded_.size() - pos_) + " left");
    }
    const auto bytes = coded_.subspan(pos_, n);
    pos_ += n;
    return bytes;
  }

 private:
  std::span<const std::uint8_t> coded_;
  std::size_t pos_ = 0;
};

void ReadEntry(Cursor& in, int code, PairTable& table) {
  const std::uint8_t first = in.Next("pair table");
  if (first == code) return;  // the code stands for itself
  table.isPair[code] = true;
  table.left[code] = first;
  table.right[code] = in.Next("pair table");
}

// Count bytes and entries covering codes 0 to 255 in order (see WriteBlock in the encoder).
void ReadPairTable(Cursor& in, PairTable& table) {
  int code = 0;
  while (code < 256) {
    const std::size_t countOffset = in.Offset();
    const int count = in.Next("pair table");
    if (count >= 128) {
      code += count - 127;  // codes that stand for themselves
      if (code > 256) Damaged(countOffset, "pair table skips past code 255");
      if (code == 256) break;
      ReadEntry(in, code++, table);
    } else {
      if (code + count + 1 > 256) Damaged(countOffset, "pair table lists entries past code 255");
      for (int k = 0; k <= count; ++k) ReadEntry(in, code++, table);
    }
  }
}

// Rejects pair codes that lead back to themselves, whose expansion would never end, and works
// out every code's expansion length. Depth-first with an explicit stack: the codes on the
// stack are distinct (a repeat is a cycle), so it never holds more than 256.
void CheckPairTable(PairTable& table, std::size_t tableOffset) {
  enum : std::uint8_t { kUnseen, kOnPath, kDone };
  std::array<std::uint8_t, 256> state{};
  std::array<std::uint8_t, 256> stack{};
  for (int v = 0; v < 256; ++v) table.length[v] = table.isPair[v] ? 0 : 1;
  for (int root = 0; root < 256; ++root) {
    if (!table.isPair[root] || state[root] == kDone) continue;
    int depth = 0;
    stack[depth++] = static_cast<std::uint8_t>(root);
    state[root] = kOnPath;
    while (depth > 0) {
      const std::uint8_t v = stack[depth - 1];
      int child = -1;
      for (const std::uint8_t part : {table.left[v], table.right[v]}) {
        if (!table.isPair[part] || state[part] == kDone) continue;
        if (state[part] == kOnPath) {
          Damaged(tableOffset, "pair code " + std::to_string(v) + " leads back to code " + std::to_string(part) +
                                   ", its expansion would never end");
        }
        child = part;
        break;
      }
      if (child >= 0) {
        stack[depth++] = static_cast<std::uint8_t>(child);
        state[child] = kOnPath;
        continue;
      }
      // Capped so that deep or wide tables cannot overflow the sum; anything above a block's
      // maximum is rejected anyway.
      const int sum = table.length[table.left[v]] + table.length[table.right[v]];
      table.length[v] = sum > kPairBlockCapacity ? kPairBlockCapacity : sum;
      state[v] = kDone;
      --depth;
    }
  }
}

// Expands one packed byte. The stack holds the right halves still to be written; its depth is
// bounded by the longest chain of pair codes, at most 256 in a checked table.
void Expand(std::uint8_t byte, const PairTable& table, std::vector<std::uint8_t>& out) {
  std::array<std::uint8_t, 257> pending;
  int depth = 0;
  pending[depth++] = byte;
  while (depth > 0) {
    std::uint8_t v = pending[--depth];
    while (table.isPair[v]) {
      pending[depth++] = table.right[v];
      v = table.left[v];
    }
    out.push_back(v);
  }
}

}  // namespace

void DecodeBytePairBlocks(std::span<const std::uint8_t> coded, std::vector<std::uint8_t>& out) {
  Cursor in(coded);
  while (!in.AtEnd()) {
    const std::size_t blockOffset = in.Offset();
    PairTable table;
    ReadPairTable(in, table);
    CheckPairTable(table, blockOffset);

    const std::size_t lengthOffset = in.Offset();
    const int high = in.Next("packed length");
    const int low = in.Next("packed length");
    const int packedLength = high << 8 | low;
    if (packedLength > kPairBlockMaxBytes) {
      Damaged(lengthOffset, "packed length " + std::to_string(packedLength) + " is above the block maximum of " +
                                std::to_string(kPairBlockMaxBytes));
    }
    const std::size_t packedOffset = in.Offset();
    const auto packed = in.Take(static_cast<std::size_t>(packedLength), "packed bytes");

    // A block never held more than 9999 bytes before it was packed; checking the length
    // first also keeps a hostile table from expanding a few bytes into gigabytes.
    std::int64_t expanded = 0;
    for (const std::uint8_t b : packed) expanded += table.length[b];
    if (expanded > kPairBlockMaxBytes) {
      Damaged(packedOffset, "packed bytes expand to " + std::to_string(expanded) + " bytes or more, above the block maximum of " +
                                std::to_string(kPairBlockMaxBytes));
    }
    out.reserve(out.size() + static_cast<std::size_t>(expanded));
    for (const std::uint8_t b : packed) Expand(b, table, out);
  }
}

}  // namespace quor
