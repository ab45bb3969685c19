// Checks an output folder.
#include "engine/output_check.h"

#include <algorithm>

#include "engine/chunk_decoder.h"
#include "engine/cmp_format.h"
#include "engine/entry_path.h"
#include "engine/error.h"
#include "engine/file_io.h"
#include "engine/path_text.h"
#include "index/index_file.h"

namespace quor {

namespace fs = std::filesystem;

namespace {

// Decodes one entry's data file and compares it with its source, if any.
void CheckEntry(const fs::path& folder, const std::string& name, const IndexEntry& entry,
                const std::map<std::string, fs::path>& sources, CheckResult& result) {
  const auto problem = [&](const std::string& message) { result.problems.push_back({name, message}); };
  const std::optional<fs::path> dataPath = EntryPathInside(folder, name);
  // The name comes from the index, so it is resolved against the folder before any file is opened.
  if (!dataPath) {
    problem(PathText(folder / kIndexFileName) + ": the entry name would lead outside the output folder; not read");
    return;
  }
  if (entry.typeCode != kTypeStored && entry.record.empty()) {
    problem(PathText(folder / kIndexFileName) + ": type code " + std::to_string(entry.typeCode) +
            " without a header record");
    return;
  }

  const auto source = sources.find(name);
  std::optional<InputFile> sourceFile;
  // An entry without a source is still decoded in full, so damage to its data file shows up;
  // compare then returns at once.
  if (source != sources.end()) {
    sourceFile.emplace(source->second);
    ++result.entriesCompared;
  }
  std::vector<std::uint8_t> expected;
  std::uint64_t position = 0;
  bool differs = false;
  // Receives the decoded bytes piece by piece. `position` is the offset of the current piece in
  // the output, and it stops advancing after the piece with the first difference, so an entry gets
  // at most one such report.
  const auto compare = [&](std::span<const std::uint8_t> bytes) {
    if (!sourceFile || differs) return;
    // What is left of the source limits the read. With a 10-byte source, position 8 and a 4-byte
    // piece, only 2 bytes are expected; if both match, the mismatch ends at index 2 and the
    // difference is reported at offset 10, where the source ends.
    const std::uint64_t available = sourceFile->size() > position ? sourceFile->size() - position : 0;
    expected.resize(static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), available)));
    sourceFile->ReadAt(position, expected);
    const auto m = std::mismatch(bytes.begin(), bytes.end(), expected.begin(), expected.end());
    if (m.first != bytes.end() || expected.size() != bytes.size()) {
      differs = true;
      problem(PathText(*dataPath) + ": differs from " + PathText(source->second) + " at offset " +
              std::to_string(position + static_cast<std::uint64_t>(m.first - bytes.begin())));
    }
    position += bytes.size();
  };

  const ChunkDecoder decoder(entry.typeCode, entry.record);
  InputFile data(*dataPath);
  decoder.Decode(data, compare);
  // Catches output that matches but ends early, which compare cannot see: 8 matching bytes from a
  // 10-byte source leave position at 8. After a difference, position is no longer the full length,
  // hence the test of `differs`.
  if (sourceFile && !differs && position != sourceFile->size()) {
    problem(PathText(*dataPath) + ": gives " + std::to_string(position) + " bytes but " + PathText(source->second) +
            " has " + std::to_string(sourceFile->size()));
  }
}

}  // namespace

CheckResult CheckOutputFolder(const fs::path& folder, CodePage codePage, const std::map<std::string, fs::path>& sources,
                              const std::function<void(const std::string&)>& onEntry) {
  CheckResult result;
  try {
    IndexReader reader(folder / kIndexFileName);
    const WholeIndex index = reader.ReadWhole();
    // One name is added per directory entry, in order, so the indexes used below for problems and
    // entries also fit entryNames. This has to come before both loops.
    for (const DirectoryEntry& d : index.directory) result.entryNames.push_back(DecodeText(d.name, codePage));
    for (const IndexProblem& p : index.problems) {
      result.problems.push_back({p.entry ? result.entryNames[*p.entry] : std::string(), p.error.what()});
    }
    for (std::size_t i = 0; i < index.entries.size(); ++i) {
      // An unreadable entry has no type code or record to decode with; its name stays listed.
      if (!index.entries[i]) continue;
      const std::string& name = result.entryNames[i];
      if (onEntry) onEntry(name);
      // Caught per entry, so one damaged or missing data file doesn't keep the remaining entries
      // from being checked.
      try {
        CheckEntry(folder, name, *index.entries[i], sources, result);
      } catch (const Error& e) {
        result.problems.push_back({name, e.what()});
      }
    }
  } catch (const Error& e) {
    // Reached when the index itself can't be opened or read, for example; the caller gets this as
    // a problem with an empty entry name instead of an exception.
    result.problems.push_back({"", e.what()});
  }
  return result;
}

}  // namespace quor
