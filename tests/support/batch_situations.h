// The situations a batch must refuse or speak of, as files in a scratch folder: one table that
// the command line's tests and the window's tests both run, so that the two front ends are held
// to the same refusals, the same notices and the same output folder.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_report.h"
#include "list/file_list.h"
#include "tests/support/test_support.h"

namespace quor::test {

// What a situation puts before the run: the sources in the order they are given, and the
// index to open, if any. The output folder is always "out" below the scratch folder, which the
// test creates before the situation is made.
struct SituationFiles {
  std::vector<std::filesystem::path> sources;
  std::filesystem::path openIndex;
};

// How the user answers for a 05.CMP in the output folder that was not opened: the command
// line's -f, the window's Yes.
enum class ReplaceAnswer { kNotAsked, kKeep, kReplace };

struct BatchSituation {
  const char* name;
  const char* type;  // the command line's --type
  std::function<SituationFiles(const std::filesystem::path& root)> make;
  ReplaceAnswer answer;
  std::optional<RefusalKind> refusal;  // the run writes nothing
  std::optional<NoticeKind> notice;    // the run commits and says this
  // The first source is not taken into the list for this reason, which is said as it is
  // added; the others are compressed.
  std::optional<AddOutcome> notAdded;
};

const std::vector<BatchSituation>& BatchSituations();

// A real compressed Type 2.X chunk with almost no zero fill, as its data file holds it: random
// bytes and a few zeros, so that compressing it again does not make it shorter. Layout B
// cannot mark a chunk as stored, so a source chunk like it would read back as the bytes it
// encodes.
Bytes CompressedType2XChunkFillingItsSectors();

}  // namespace quor::test
