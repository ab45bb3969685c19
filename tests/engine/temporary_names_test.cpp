// Which names are a run's own: only those may be removed as a dead run's leftovers, so a user's
// file that merely looks like one must never count. They are made of the token alone, so that
// they fit wherever a final name does.
#include <gtest/gtest.h>

#include "engine/storage/temporary_names.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

TEST(TemporaryNames, OnlyTheNamesARunMakesAreItsOwn) {
  for (const fs::path& made : {TemporaryPath("0123456789ab", 7), TemporaryPath("0123456789ab", kIndexRole),
                               TemporaryPath("0123456789ab", kJournalRole)}) {
    EXPECT_TRUE(IsTemporaryName(made.string())) << made;
  }
  const struct {
    const char* name;
    bool own;
  } cases[] = {
      {"0123456789ab-1.quor-part", true},
      {"0123456789ab-12345.quor-part", true},
      {"0123456789ab-index.quor-part", true},
      {"0123456789ab-journal.quor-part", true},
      // A token one digit short or long, or of other characters, is not a run's.
      {"0123456789abcdef.quor-part", false},
      {"0123456789abcdef-1.quor-part", false},
      {"0123456789abc-1.quor-part", false},
      {"0123456789a-1.quor-part", false},
      {"0123456789AB-1.quor-part", false},
      {"0123456789ag-1.quor-part", false},
      // A user's names that merely end like a run's.
      {"NOTES.0123456789abcdef.quor-part", false},
      {"NOTES.0123456789ab.quor-part", false},
      {"A.DAT.0123456789ab-1.quor-part", false},
      {"0123456789ab.quor-part", false},
      {"0123456789ab-.quor-part", false},
      {"0123456789ab-1x.quor-part", false},
      {"0123456789ab--1.quor-part", false},
      {"0123456789ab-other.quor-part", false},
      {"0123456789ab-1.quor-part.txt", false},
      {"0123456789ab-1.quor-old", false},
      {".quor-part", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsTemporaryName(c.name), c.own) << c.name;
}

}  // namespace
}  // namespace quor
