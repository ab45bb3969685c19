// A small gzip writer that frames one raw deflate stream as a gzip member (RFC 1952) in a
// byte buffer. The names follow zlib's gz* functions, so they live in quor::gz and never
// clash with zlib's own symbols.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quor::gz {

using Target = std::vector<std::uint8_t>;

inline constexpr std::size_t kOutputBufferSize = 16384;

// A deflate state and output buffer kept between members. Handing one to gzopen makes the
// writer reset this state (deflateReset) instead of setting up a new one for every chunk:
// the bytes are the same, the per-chunk set-up is saved. One per job; not thread-safe.
struct DeflateCache {
  DeflateCache() = default;
  ~DeflateCache();
  DeflateCache(const DeflateCache&) = delete;
  DeflateCache& operator=(const DeflateCache&) = delete;

  // Ends the kept state, if any.
  void Discard();

  z_stream stream{};
  bool ready = false;  // `stream` holds a finished state that deflateReset can reuse
  int level = 0;
  int strategy = 0;
  std::unique_ptr<std::uint8_t[]> buffer;
};

// One open member. Created by gzopen, released by gzclose (or by a failing gzopen).
struct TGzWriter {
  z_stream* stream = nullptr;  // the deflate state: the cache's, or `ownStream`
  z_stream ownStream{};
  DeflateCache* cache = nullptr;
  // Last status: 0 none; otherwise the zlib status returned by the last deflate call.
  int error = 0;
  Target* target = nullptr;  // receives the member at its end
  bool ownsTarget = false;   // releasing the writer also frees the target
  std::uint8_t* outputBuffer = nullptr;
  std::unique_ptr<std::uint8_t[]> ownBuffer;
  std::uint32_t crc = 0;  // CRC-32 of every byte passed to gzwrite
  std::string message;    // the last text built by gzerrmsg, at most 79 characters
  char mode = 0;          // 'w' for writing
};

// Parses `mode` ("w", a level digit, "f" filtered, "h" Huffman-only; others ignored), sets up
// deflate (raw, 32 KiB window, memory level 8) and writes the 10 header bytes to `target`.
// Gives nullptr without a target, without "w" in the mode, or when deflate cannot start.
TGzWriter* gzopen(Target* target, std::string_view mode, bool ownsTarget, DeflateCache* cache = nullptr);

// Deflates `length` bytes; gives the number of bytes consumed, or -2 without a writer open
// for writing. The CRC covers all `length` bytes even when deflate stopped early.
std::int32_t gzwrite(TGzWriter* writer, const std::uint8_t* data, std::uint32_t length);

// Finishes the stream, appends the CRC and length trailer and releases the writer in every
// case. Gives 0 on success, else a negative status.
int gzclose(TGzWriter* writer);

// Releases a writer whose member cannot be completed (its target threw, for instance when
// memory ran out) without finishing the stream. Never throws.
void gzabandon(TGzWriter* writer) noexcept;

// The writer's last error as "Stream: " and zlib's text (at most 79 characters); sets `code`.
std::string gzerrmsg(TGzWriter* writer, int* code);

}  // namespace quor::gz
