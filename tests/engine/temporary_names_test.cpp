// Which names are a run's own: only those may be removed as a dead run's leftovers, so a user's
// file that merely looks like one must never count.
#include <gtest/gtest.h>

#include "engine/storage/temporary_names.h"

namespace quor {
namespace {

TEST(TemporaryNames, OnlyTheNamesARunMakesAreItsOwn) {
  const struct {
    const char* name;
    bool own;
  } cases[] = {
      {"A.DAT.0123456789ab-1.quor-part", true},
      {"05.CMP.0123456789ab.quor-part", true},
      {".quor-journal.0123456789ab.quor-part", true},
      {"A.DAT.0123456789ab-12345.quor-part", true},
      // A token one digit short or long, or of other characters, is not a run's.
      {"NOTES.0123456789abcdef.quor-part", false},
      {"NOTES.0123456789abc.quor-part", false},
      {"NOTES.0123456789a.quor-part", false},
      {"NOTES.0123456789AB.quor-part", false},
      {"NOTES.0123456789ag.quor-part", false},
      {"A.DAT.0123456789ab-.quor-part", false},
      {"A.DAT.0123456789ab-1x.quor-part", false},
      {"A.DAT.0123456789ab--1.quor-part", false},
      {".0123456789ab.quor-part", false},
      {"0123456789ab.quor-part", false},
      {"A.DAT.0123456789ab-1.quor-part.txt", false},
      {"A.DAT.0123456789ab-1.quor-old", false},
      {".quor-part", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsTemporaryName(c.name), c.own) << c.name;
}

}  // namespace
}  // namespace quor
