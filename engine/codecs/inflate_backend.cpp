// The inflaters. zlib is the judge of what is damaged; libdeflate is its fast path, and hands
// every member it does not take at once to zlib, so that both give the same verdict and the
// same words for a damaged member. One difference is left, beyond what a fast path can see:
// libdeflate reads the length codes 286 and 287 that the deflate format reserves as length
// 258, where zlib refuses them; no encoder writes them, and such a member must also carry the
// right CRC-32 of what it gives to pass.
#include "engine/codecs/inflate_backend.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/error.h"

#ifdef QUOR_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace quor {

namespace {

class ZlibInflater final : public InflateBackend {
 public:
  ZlibInflater() {
    if (inflateInit2(&stream_, kGzipWindowBits) != Z_OK) throw Error(ErrorKind::kOther, "cannot start inflate");
  }
  ~ZlibInflater() override { inflateEnd(&stream_); }
  ZlibInflater(const ZlibInflater&) = delete;
  ZlibInflater& operator=(const ZlibInflater&) = delete;

  void InflateMember(std::span<const std::uint8_t> member, std::span<std::uint8_t> out) override {
    if (member.size() > kMaxBuffer || out.size() >= kMaxBuffer) {
      throw Error(ErrorKind::kDamagedData, "gzip member too large");
    }
    if (inflateReset(&stream_) != Z_OK) throw Error(ErrorKind::kOther, "cannot restart inflate");
    // One byte more than expected shows a member that is too long.
    spare_.resize(out.size() + 1);
    stream_.next_in = const_cast<Bytef*>(member.data());  // zlib's API predates const
    stream_.avail_in = static_cast<uInt>(member.size());
    stream_.next_out = spare_.data();
    stream_.avail_out = static_cast<uInt>(spare_.size());
    const int status = inflate(&stream_, Z_FINISH);
    const std::size_t produced = spare_.size() - stream_.avail_out;
    if (status != Z_STREAM_END) {
      throw Error(ErrorKind::kDamagedData,
                  std::string("gzip member does not inflate: ") + (stream_.msg ? stream_.msg : zError(status)));
    }
    if (stream_.avail_in != 0) {
      throw Error(ErrorKind::kDamagedData, std::to_string(stream_.avail_in) + " bytes follow the gzip member");
    }
    if (produced != out.size()) {
      throw Error(ErrorKind::kDamagedData, "gzip member gives " + std::to_string(produced) + " bytes, not " +
                                               std::to_string(out.size()));
    }
    std::copy(spare_.begin(), spare_.begin() + static_cast<std::ptrdiff_t>(produced), out.begin());
  }

 private:
  static constexpr int kGzipWindowBits = 16 + MAX_WBITS;  // a gzip wrapper, a 32 KiB window
  static constexpr std::size_t kMaxBuffer = std::numeric_limits<uInt>::max();

  z_stream stream_{};
  std::vector<std::uint8_t> spare_;
};

#ifdef QUOR_HAVE_LIBDEFLATE
// libdeflate inflates a member whole, straight into `out` as the expected length is known, and
// checks the CRC-32 and the length itself. A member it does not take as it is, and one with
// header flags (whose header CRC libdeflate skips where zlib checks it), goes to zlib, which
// then decides and names the damage.
class LibdeflateInflater final : public InflateBackend {
 public:
  LibdeflateInflater() : decompressor_(libdeflate_alloc_decompressor()) {
    if (decompressor_ == nullptr) throw Error(ErrorKind::kOther, "libdeflate: cannot allocate a decompressor");
  }
  ~LibdeflateInflater() override { libdeflate_free_decompressor(decompressor_); }
  LibdeflateInflater(const LibdeflateInflater&) = delete;
  LibdeflateInflater& operator=(const LibdeflateInflater&) = delete;

  void InflateMember(std::span<const std::uint8_t> member, std::span<std::uint8_t> out) override {
    constexpr std::size_t kFlagsOffset = 3;
    if (member.size() > kFlagsOffset && member[kFlagsOffset] == 0) {
      std::size_t used = 0, produced = 0;
      const libdeflate_result result = libdeflate_gzip_decompress_ex(decompressor_, member.data(), member.size(),
                                                                     out.data(), out.size(), &used, &produced);
      if (result == LIBDEFLATE_SUCCESS && used == member.size() && produced == out.size()) return;
    }
    if (!judge_) judge_ = std::make_unique<ZlibInflater>();
    judge_->InflateMember(member, out);
  }

 private:
  libdeflate_decompressor* decompressor_;
  std::unique_ptr<ZlibInflater> judge_;  // made when a member first needs it
};
#endif

}  // namespace

std::unique_ptr<InflateBackend> MakeInflateBackend(DeflateBackendKind kind) {
  if (kind == DeflateBackendKind::kZlib) return std::make_unique<ZlibInflater>();
#ifdef QUOR_HAVE_LIBDEFLATE
  return std::make_unique<LibdeflateInflater>();
#else
  throw Error(ErrorKind::kOther, "this build has no libdeflate");
#endif
}

DeflateBackendKind FastestInflateBackend() {
#ifdef QUOR_HAVE_LIBDEFLATE
  return DeflateBackendKind::kLibdeflate;
#else
  return DeflateBackendKind::kZlib;
#endif
}

}  // namespace quor
