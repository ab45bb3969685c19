// The deflate backends: zlib (the reference bytes) and, where the build has it, libdeflate.
#include "engine/codecs/deflate_backend.h"

#include <zlib.h>

#include <limits>

#include "engine/error.h"

#ifdef QUOR_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace quor {

namespace {

// Every failure in this file leaves through here, so each message gets the same prefix and error
// kind. [[noreturn]] also lets ZlibBackend::Compress end on a call to it without a return value.
[[noreturn]] void ThrowDeflateError(const std::string& reason) {
  throw Error(ErrorKind::kGzip, "Compress GZIP: " + reason);
}

// zlib with the parameters the units' files have always been made with: raw deflate, a
// 32 KiB window, memory level 8. The state is reset, not rebuilt, for every chunk; the bytes
// are the same either way.
class ZlibBackend final : public DeflateBackend {
 public:
  explicit ZlibBackend(const GzipSettings& settings) {
    // The settings use 0 for "default", while zlib's own level 0 means no compression, so 0 must
    // be translated and not passed on. Levels 1 to 9 go through unchanged.
    const int level = settings.level == GzipSettings::kDefaultLevel ? Z_DEFAULT_COMPRESSION : settings.level;
    const int strategy = settings.huffmanOnly ? Z_HUFFMAN_ONLY : Z_DEFAULT_STRATEGY;
    const int status = deflateInit2(&stream_, level, Z_DEFLATED, kRawDeflateWindowBits, kMemoryLevel, strategy);
    if (status != Z_OK) ThrowDeflateError(std::string("deflateInit2: ") + zError(status));
  }
  ~ZlibBackend() override { deflateEnd(&stream_); }
  // zlib's internal state points back to the z_stream it was set up with, and the destructor frees
  // that state, so a copy would break both.
  ZlibBackend(const ZlibBackend&) = delete;
  ZlibBackend& operator=(const ZlibBackend&) = delete;

  std::size_t Compress(std::span<const std::uint8_t> input, std::span<std::uint8_t> output) override {
    // Resetting first, not last, lets a call follow one that stopped early on a full output:
    // nothing of the abandoned stream carries over.
    if (const int status = deflateReset(&stream_); status != Z_OK) {
      ThrowDeflateError(std::string("deflateReset: ") + zError(status));
    }
    static_assert(kMaxInput <= std::numeric_limits<uInt>::max());
    // zlib counts in uInt, so both sizes are bounded before the narrowing casts below.
    if (input.size() > kMaxInput || output.size() > kMaxInput) ThrowDeflateError("buffer too large");
    stream_.next_in = const_cast<Bytef*>(input.data());  // zlib's API predates const; input is not written
    stream_.avail_in = static_cast<uInt>(input.size());
    stream_.next_out = output.data();
    stream_.avail_out = static_cast<uInt>(output.size());
    const int status = deflate(&stream_, Z_FINISH);
    // avail_out is the room left over: with 100 bytes of output and 30 left, the stream is 70
    // bytes long.
    if (status == Z_STREAM_END) return output.size() - stream_.avail_out;
    if (status == Z_OK || status == Z_BUF_ERROR) return 0;  // the output is full: does not fit
    ThrowDeflateError(std::string("deflate: ") + (stream_.msg ? stream_.msg : zError(status)));
  }

 private:
  static constexpr int kRawDeflateWindowBits = -15;  // raw deflate, 32 KiB window, no zlib wrapper
  static constexpr int kMemoryLevel = 8;
  static constexpr std::size_t kMaxInput = std::size_t{1} << 30;

  z_stream stream_{};
};

#ifdef QUOR_HAVE_LIBDEFLATE
class LibdeflateBackend final : public DeflateBackend {
 public:
  explicit LibdeflateBackend(const GzipSettings& settings)
      : compressor_(libdeflate_alloc_compressor(settings.level == GzipSettings::kDefaultLevel ? kDefaultLevel
                                                                                               : settings.level)) {
    if (compressor_ == nullptr) ThrowDeflateError("libdeflate: cannot allocate a compressor");
  }
  ~LibdeflateBackend() override { libdeflate_free_compressor(compressor_); }
  LibdeflateBackend(const LibdeflateBackend&) = delete;
  LibdeflateBackend& operator=(const LibdeflateBackend&) = delete;

  std::size_t Compress(std::span<const std::uint8_t> input, std::span<std::uint8_t> output) override {
    // libdeflate itself returns 0 when the stream does not fit, which is what the interface
    // promises, so the result needs no translation.
    return libdeflate_deflate_compress(compressor_, input.data(), input.size(), output.data(), output.size());
  }

 private:
  // Within this class the name hides GzipSettings::kDefaultLevel, which is the marker 0; this one
  // is a real libdeflate level.
  static constexpr int kDefaultLevel = 6;  // the level zlib's default stands for
  libdeflate_compressor* compressor_;
};
#endif

}  // namespace

std::optional<std::string> DeflateSettingsProblem(const GzipSettings& settings) {
  if (settings.backend == DeflateBackendKind::kZlib) {
    // For example, level 9 passes, while level 10 gives the message below.
    if (settings.level <= MaxGzipLevel(DeflateBackendKind::kZlib)) return std::nullopt;
    return "level " + std::to_string(settings.level) + " needs the libdeflate backend; zlib's levels stop at " +
           std::to_string(MaxGzipLevel(DeflateBackendKind::kZlib));
  }
#ifdef QUOR_HAVE_LIBDEFLATE
  if (settings.huffmanOnly) return "libdeflate has no Huffman-only coding; use the zlib backend for it";
  return std::nullopt;
#else
  return "this build has no libdeflate backend; use the zlib backend";
#endif
}

std::unique_ptr<DeflateBackend> MakeDeflateBackend(const GzipSettings& settings) {
  // This check must come before a backend is chosen: without libdeflate in the build, a request
  // for it would otherwise fall through to the zlib return at the end.
  if (const auto problem = DeflateSettingsProblem(settings)) ThrowDeflateError(*problem);
#ifdef QUOR_HAVE_LIBDEFLATE
  if (settings.backend == DeflateBackendKind::kLibdeflate) return std::make_unique<LibdeflateBackend>(settings);
#endif
  return std::make_unique<ZlibBackend>(settings);
}

}  // namespace quor
