// Checks an output folder.
#include "engine/output_check.h"

#include <algorithm>

#include "engine/chunk_decoder.h"
#include "engine/cmp_format.h"
#include "engine/entry_path.h"
#include "engine/error.h"
#include "engine/file_io.h"
#include "index/index_file.h"

namespace quor {

namespace fs = std::filesystem;

namespace {

// The index must be laid out exactly as the writer lays out its entries: offsets, pad bytes,
// zero gaps between records and the end of the file.
std::optional<std::string> LayoutProblem(const fs::path& indexPath, const std::vector<IndexEntry>& entries) {
  std::vector<IndexEntryToWrite> toWrite;
  for (const IndexEntry& e : entries) toWrite.push_back({e.name, e.typeCode, e.record});
  const std::vector<std::uint8_t> expected = BuildIndexFile(toWrite);
  InputFile file(indexPath);
  std::vector<std::uint8_t> actual(static_cast<std::size_t>(file.size()));
  file.ReadExact(actual);
  if (actual == expected) return std::nullopt;
  const auto mismatch = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  const auto offset = static_cast<std::size_t>(mismatch.first - actual.begin());
  if (offset == actual.size()) return "the file ends at offset " + std::to_string(offset) + " before its last record does";
  return "the bytes at offset " + std::to_string(offset) + " are not where the index's layout puts them";
}

// Decodes one entry's data file and compares it with its source, if any.
void CheckEntry(const fs::path& folder, const IndexEntry& entry, const std::map<std::string, fs::path>& sources,
                CheckResult& result) {
  const auto problem = [&](const std::string& message) { result.problems.push_back({entry.name, message}); };
  const std::optional<fs::path> dataPath = EntryPathInside(folder, entry.name);
  if (!dataPath) {
    problem((folder / kIndexFileName).string() + ": the entry name would lead outside the output folder; not read");
    return;
  }
  if (entry.typeCode != kTypeStored && entry.record.empty()) {
    problem((folder / kIndexFileName).string() + ": type code " + std::to_string(entry.typeCode) +
            " without a header record");
    return;
  }

  const auto source = sources.find(entry.name);
  std::optional<InputFile> sourceFile;
  if (source != sources.end()) {
    sourceFile.emplace(source->second);
    ++result.entriesCompared;
  }
  std::vector<std::uint8_t> expected;
  std::uint64_t position = 0;
  bool differs = false;
  const auto compare = [&](std::span<const std::uint8_t> bytes) {
    if (!sourceFile || differs) return;
    const std::uint64_t available = sourceFile->size() > position ? sourceFile->size() - position : 0;
    expected.resize(static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), available)));
    sourceFile->ReadAt(position, expected);
    const auto m = std::mismatch(bytes.begin(), bytes.end(), expected.begin(), expected.end());
    if (m.first != bytes.end() || expected.size() != bytes.size()) {
      differs = true;
      problem(dataPath->string() + ": differs from " + source->second.string() + " at offset " +
              std::to_string(position + static_cast<std::uint64_t>(m.first - bytes.begin())));
    }
    position += bytes.size();
  };

  const ChunkDecoder decoder(entry.typeCode, entry.record);
  InputFile data(*dataPath);
  decoder.Decode(data, compare);
  if (sourceFile && !differs && position != sourceFile->size()) {
    problem(dataPath->string() + ": gives " + std::to_string(position) + " bytes but " + source->second.string() +
            " has " + std::to_string(sourceFile->size()));
  }
}

}  // namespace

CheckResult CheckOutputFolder(const fs::path& folder, const std::map<std::string, fs::path>& sources,
                              const std::function<void(const std::string&)>& onEntry) {
  CheckResult result;
  const fs::path indexPath = folder / kIndexFileName;
  try {
    IndexReader reader(indexPath);
    const DirectoryListing listing = reader.ReadIndexDirectory();
    result.entries = listing.entries.size();
    if (listing.damage) result.problems.push_back({"", listing.damage->what()});

    std::vector<IndexEntry> entries;
    bool recordsWhole = !listing.damage;
    for (const DirectoryEntry& d : listing.entries) {
      try {
        entries.push_back(reader.ReadIndexEntry(d.position));
      } catch (const Error& e) {
        result.problems.push_back({d.name, e.what()});
        recordsWhole = false;
      }
    }
    if (recordsWhole) {
      if (auto layout = LayoutProblem(indexPath, entries)) result.problems.push_back({"", indexPath.string() + ": " + *layout});
    }
    for (const IndexEntry& entry : entries) {
      if (onEntry) onEntry(entry.name);
      try {
        CheckEntry(folder, entry, sources, result);
      } catch (const Error& e) {
        result.problems.push_back({entry.name, e.what()});
      }
    }
  } catch (const Error& e) {
    result.problems.push_back({"", e.what()});
  }
  return result;
}

}  // namespace quor
