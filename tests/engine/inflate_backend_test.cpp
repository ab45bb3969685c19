// The inflaters: zlib's and libdeflate's verdicts on intact and damaged gzip members are the
// same, down to the words.
#include <gtest/gtest.h>

#include <string>

#include "engine/codecs/deflate_backend.h"
#include "engine/codecs/gzip_chunk_encoder.h"
#include "engine/codecs/inflate_backend.h"
#include "engine/error.h"
#include "tests/support/test_support.h"

namespace quor {
namespace {

using test::Bytes;

// What one library said of one member. The words of its error are kept, not just the fact of it,
// so that two libraries' refusals can be compared as strings.
struct Verdict {
  Bytes out;
  std::string error;  // empty when the member inflated
};

// Turns a thrown Error into a value, so that a refusal by one library does not end the test before
// the other is asked. A refusal of any kind but damaged data fails the test here, yet its words
// are still returned.
Verdict Inflate(DeflateBackendKind library, const Bytes& member, std::size_t expected) {
  Verdict v;
  // The expected length reaches the inflater only as the size of this buffer, so it must be set
  // before the call.
  v.out.resize(expected);
  try {
    MakeInflateBackend(library)->InflateMember(member, v.out);
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kDamagedData) << e.what();
    v.error = e.what();
  }
  return v;
}

// A gzip member of `chunk` as the encoder makes it, without its fill.
Bytes Member(const Bytes& chunk) {
  Bytes out;
  const std::int32_t length = CompressChunkGzip(chunk, out, kType2, *MakeDeflateBackend({}));
  // A length equal to the chunk's means "store", and then there would be no member to cut out
  // below.
  EXPECT_LT(static_cast<std::size_t>(length), chunk.size());
  // The fill must go: the tests find the trailer by counting back from the end, and a byte after
  // the member counts as damage.
  out.resize(static_cast<std::size_t>(length));
  return out;
}

// The member with a header that carries flags: a file name, or a header CRC (which zlib checks).
Bytes WithFlags(const Bytes& member, std::uint8_t flags, const Bytes& afterHeader) {
  Bytes b = member;
  // Byte 3 of a gzip header holds the flags. The optional fields they announce start right after
  // the ten fixed bytes, hence the insertion at 10. The trailer covers only the uncompressed data,
  // so it stays right.
  b[3] = flags;
  b.insert(b.begin() + 10, afterHeader.begin(), afterHeader.end());
  return b;
}

TEST(Inflaters, AgreeOnIntactAndDamagedMembers) {
  if (FastestInflateBackend() == DeflateBackendKind::kZlib) GTEST_SKIP() << "this build has zlib only";
  const Bytes chunk = test::RoadRecords(65536, 7);
  const Bytes member = Member(chunk);
  // The last eight bytes are the trailer: the CRC-32 starts at n - 8 and the length at n - 4.
  const std::size_t n = member.size();
  struct Case {
    const char* what;
    Bytes member;
    // Differs from the chunk's 65536 in two cases, 65535 and 65537, where the member itself is
    // intact and only the buffer does not fit it.
    std::size_t expected;
    bool damaged;
  } cases[] = {
      {"intact", member, chunk.size(), false},
      {"a file name in the header", WithFlags(member, 0x08, {'R', 'O', 'A', 'D', 0}), chunk.size(), false},
      {"a wrong header CRC", WithFlags(member, 0x02, {0x12, 0x34}), chunk.size(), true},
      {"reserved header flags", WithFlags(member, 0x20, {}), chunk.size(), true},
      {"another method", test::Flipped(member, 2, 0x0F), chunk.size(), true},
      {"a flipped byte in the deflate data", test::Flipped(member, n / 2, 0x10), chunk.size(), true},
      {"a wrong CRC-32", test::Flipped(member, n - 8, 1), chunk.size(), true},
      {"a wrong length in the trailer", test::Flipped(member, n - 4, 1), chunk.size(), true},
      {"cut short", Bytes(member.begin(), member.end() - 5), chunk.size(), true},
      {"a byte after it", test::Changed(member, [](Bytes& b) { b.push_back(0); }), chunk.size(), true},
      {"one byte more than expected", member, chunk.size() - 1, true},
      {"one byte less than expected", member, chunk.size() + 1, true},
      {"empty", {}, chunk.size(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Verdict zlib = Inflate(DeflateBackendKind::kZlib, c.member, c.expected);
    const Verdict libdeflate = Inflate(DeflateBackendKind::kLibdeflate, c.member, c.expected);
    // zlib is held to the table and libdeflate to zlib, so a mistake both share still shows.
    EXPECT_EQ(zlib.error.empty(), !c.damaged) << zlib.error;
    EXPECT_EQ(libdeflate.error, zlib.error);
    if (!c.damaged) {
      EXPECT_EQ(zlib.out, chunk);
      EXPECT_EQ(libdeflate.out, chunk);
    }
  }
}

// Levels 10 to 12 are libdeflate's: zlib refuses them with a reason that names libdeflate.
TEST(DeflateLevels, AboveNineOnlyWithLibdeflate) {
  const struct {
    DeflateBackendKind backend;
    int level;
    bool refused;
  } cases[] = {
      {DeflateBackendKind::kZlib, 9, false},
      {DeflateBackendKind::kZlib, 10, true},
      {DeflateBackendKind::kZlib, 11, true},
      {DeflateBackendKind::kZlib, 12, true},
      {DeflateBackendKind::kLibdeflate, 10, false},
      {DeflateBackendKind::kLibdeflate, 12, false},
  };
  // The fastest inflater stands for whether libdeflate is in this build at all.
  const bool haveLibdeflate = FastestInflateBackend() == DeflateBackendKind::kLibdeflate;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    GzipSettings settings;
    settings.backend = c.backend;
    settings.level = c.level;
    const auto problem = DeflateSettingsProblem(settings);
    if (c.backend == DeflateBackendKind::kLibdeflate && !haveLibdeflate) {
      // Without the library even level 10 has a problem, so the table's `refused` does not apply.
      EXPECT_TRUE(problem);
      continue;
    }
    // Must stop the test on a mismatch, since the problem is dereferenced next.
    ASSERT_EQ(problem.has_value(), c.refused);
    if (c.refused) {
      EXPECT_NE(problem->find("libdeflate"), std::string::npos) << *problem;
      EXPECT_THROW(MakeDeflateBackend(settings), Error);
    }
  }
}

// Each of libdeflate's levels above 9 makes members that inflate back, none larger than the
// level below it on map-like data.
TEST(DeflateLevels, LibdeflateLevelsAboveNineShrinkAndInflate) {
  if (FastestInflateBackend() == DeflateBackendKind::kZlib) GTEST_SKIP() << "this build has zlib only";
  const Bytes chunk = test::IndexRecords(65536, 3);
  // Level 9 is measured against the chunk itself, each later level against the one before, so the
  // levels must stay in rising order.
  std::size_t previous = chunk.size();
  for (const int level : {9, 10, 11, 12}) {
    SCOPED_TRACE(level);
    GzipSettings settings;
    settings.backend = DeflateBackendKind::kLibdeflate;
    settings.level = level;
    Bytes out;
    const std::int32_t length = CompressChunkGzip(chunk, out, kType2, *MakeDeflateBackend(settings));
    ASSERT_LE(static_cast<std::size_t>(length), previous);
    previous = static_cast<std::size_t>(length);
    out.resize(static_cast<std::size_t>(length));
    // zlib does the inflating, so libdeflate's output is not judged by libdeflate alone.
    EXPECT_EQ(Inflate(DeflateBackendKind::kZlib, out, chunk.size()).out, chunk);
  }
}

}  // namespace
}  // namespace quor
