// A small gzip writer: raw deflate framed as one gzip member in a byte buffer.
#include "engine/gz_writer.h"

namespace quor::gz {

namespace {

// ID1, ID2, CM = deflate, no flags, no time stamp, XFL 0, OS 0: the same ten bytes for every
// member, whatever the level, so that identical chunks give identical members.
constexpr std::uint8_t kMemberHeader[10] = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 0};

constexpr int kMemoryLevel = 8;
constexpr int kRawDeflateWindowBits = -15;  // raw deflate, 32 KiB window, no zlib wrapper

void Append(Target& target, const std::uint8_t* data, std::size_t n) { target.insert(target.end(), data, data + n); }

void AppendLE32(Target& target, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) target.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ResetOutput(TGzWriter& w) {
  w.stream->next_out = w.outputBuffer;
  w.stream->avail_out = kOutputBufferSize;
}

// Releases the writer: ends or returns its deflate state, frees an owned target. Gives
// deflateEnd's status (a stream that never finished gives Z_DATA_ERROR), or the writer's
// error when that is negative.
int Release(TGzWriter* w) noexcept {
  int status = Z_OK;
  if (w->stream) {
    const bool finished = w->error == Z_STREAM_END;
    if (w->cache && finished) {
      w->cache->ready = true;  // keep the state; the next member resets it
    } else {
      status = deflateEnd(w->stream);
      if (w->cache) w->cache->ready = false;
    }
  }
  if (w->ownsTarget) delete w->target;
  if (w->error < 0) status = w->error;
  delete w;
  return status;
}

// Drives deflate with Z_FINISH until the stream ends, writing out each filled buffer.
// Gives 0 when the stream ended, else the failing status.
int Finish(TGzWriter& w) {
  z_stream& s = *w.stream;
  s.avail_in = 0;
  bool done = false;
  for (;;) {
    const std::size_t pending = kOutputBufferSize - s.avail_out;
    if (pending != 0) {
      Append(*w.target, w.outputBuffer, pending);
      ResetOutput(w);
    }
    if (done) break;
    w.error = deflate(&s, Z_FINISH);
    // Nothing pending and no progress possible is not a failure at this point.
    if (pending == 0 && w.error == Z_BUF_ERROR) w.error = Z_OK;
    done = s.avail_out != 0 || w.error == Z_STREAM_END;
    if (w.error != Z_OK && w.error != Z_STREAM_END) break;
  }
  return w.error == Z_STREAM_END ? 0 : w.error;
}

}  // namespace

DeflateCache::~DeflateCache() { Discard(); }

void DeflateCache::Discard() {
  if (ready) deflateEnd(&stream);
  ready = false;
}

TGzWriter* gzopen(Target* target, std::string_view mode, bool ownsTarget, DeflateCache* cache) {
  if (target == nullptr || mode.empty()) return nullptr;

  int level = Z_DEFAULT_COMPRESSION;
  int strategy = Z_DEFAULT_STRATEGY;
  char openMode = 0;
  for (const char c : mode) {
    if (c >= '0' && c <= '9') {
      level = c - '0';
    } else if (c == 'f') {
      strategy = Z_FILTERED;
    } else if (c == 'h') {
      strategy = Z_HUFFMAN_ONLY;
    } else if (c == 'w') {
      openMode = 'w';
    }
  }
  if (openMode != 'w') return nullptr;

  auto* w = new TGzWriter;
  w->crc = static_cast<std::uint32_t>(crc32(0L, Z_NULL, 0));
  w->mode = openMode;
  w->target = target;
  w->ownsTarget = ownsTarget;
  w->cache = cache;

  int status;
  if (cache && cache->ready && cache->level == level && cache->strategy == strategy) {
    w->stream = &cache->stream;
    status = deflateReset(w->stream);
  } else {
    if (cache) cache->Discard();
    w->stream = cache ? &cache->stream : &w->ownStream;
    *w->stream = z_stream{};
    status = deflateInit2(w->stream, level, Z_DEFLATED, kRawDeflateWindowBits, kMemoryLevel, strategy);
    if (cache) {
      cache->level = level;
      cache->strategy = strategy;
    }
  }
  if (status != Z_OK) {
    if (cache) cache->Discard();  // a state that would not reset or start is not kept
    w->stream = nullptr;
    w->ownsTarget = false;
    Release(w);
    return nullptr;
  }
  if (cache) {
    if (!cache->buffer) cache->buffer = std::make_unique<std::uint8_t[]>(kOutputBufferSize);
    w->outputBuffer = cache->buffer.get();
  } else {
    w->ownBuffer = std::make_unique<std::uint8_t[]>(kOutputBufferSize);
    w->outputBuffer = w->ownBuffer.get();
  }
  ResetOutput(*w);
  Append(*target, kMemberHeader, sizeof kMemberHeader);
  return w;
}

std::int32_t gzwrite(TGzWriter* w, const std::uint8_t* data, std::uint32_t length) {
  if (w == nullptr || w->mode != 'w') return -2;
  z_stream& s = *w->stream;
  s.next_in = const_cast<Bytef*>(data);  // zlib's API predates const; deflate does not write input
  s.avail_in = length;
  while (s.avail_in != 0) {
    if (s.avail_out == 0) {
      Append(*w->target, w->outputBuffer, kOutputBufferSize);
      ResetOutput(*w);
    }
    w->error = deflate(&s, Z_NO_FLUSH);
    if (w->error != Z_OK) break;
  }
  w->crc = static_cast<std::uint32_t>(crc32_z(w->crc, data, length));
  return static_cast<std::int32_t>(length - s.avail_in);
}

int gzclose(TGzWriter* w) {
  if (w == nullptr) return Z_STREAM_ERROR;
  const int finished = w->mode == 'w' ? Finish(*w) : 0;
  if (finished != 0) return Release(w);
  AppendLE32(*w->target, w->crc);
  AppendLE32(*w->target, static_cast<std::uint32_t>(w->stream->total_in));
  return Release(w);
}

void gzabandon(TGzWriter* w) noexcept {
  if (w != nullptr) Release(w);
}

std::string gzerrmsg(TGzWriter* w, int* code) {
  *code = w->error;
  if (w->error == 0) return zError(0);
  std::string text = w->stream && w->stream->msg ? w->stream->msg : "";
  if (text.empty()) text = zError(w->error);
  w->message = ("Stream: " + text).substr(0, 79);
  return w->message;
}

}  // namespace quor::gz
