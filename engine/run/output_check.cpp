// Checks an output folder.
#include "engine/run/output_check.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/codecs/chunk_decoder.h"
#include "engine/error.h"
#include "engine/format/cmp_format.h"
#include "engine/index/index_file.h"
#include "engine/run/folder_snapshot.h"
#include "engine/run/read_back.h"
#include "engine/storage/file_io.h"
#include "engine/storage/folder_handle.h"
#include "engine/text/entry_path.h"
#include "engine/text/path_text.h"

namespace quor {

namespace fs = std::filesystem;

namespace {

// One entry's check: its data file decoded and, where there is a source, compared with it.
class EntryCheck final : public DecodedFileSink {
 public:
  // The source pointer is kept, not copied from: it points into the caller's map, which must
  // outlive the check. Null means the entry is only decoded.
  EntryCheck(fs::path dataPath, const fs::path* source) : dataPath_(std::move(dataPath)), source_(source) {}

  // With no source, sourceFile_ stays empty, and that alone turns off the comparing in Chunk and
  // End. If opening the source throws, compared_ is still false, so the entry is not counted as
  // compared, and the error reaches End as the failure.
  void Begin() override {
    if (!source_) return;
    sourceFile_.emplace(*source_);
    compared_ = true;
  }

  void Chunk(std::span<const std::uint8_t> bytes) override {
    // Only the first difference is reported. position_ stops moving from then on, so End must look
    // at differs_ before it trusts the length.
    if (!sourceFile_ || differs_) return;
    // The source may run out inside a chunk. With a source of 100 bytes, position_ at 96 and a
    // chunk of 64, only 4 bytes are read; the mismatch then stops at the fifth byte and the offset
    // reported is 100.
    const std::uint64_t available = sourceFile_->size() > position_ ? sourceFile_->size() - position_ : 0;
    expected_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), available)));
    sourceFile_->ReadAt(position_, expected_);
    const auto m = std::mismatch(bytes.begin(), bytes.end(), expected_.begin(), expected_.end());
    if (m.first != bytes.end() || expected_.size() != bytes.size()) {
      differs_ = true;
      problems_.push_back(PathText(dataPath_) + ": differs from " + PathText(*source_) + " at offset " +
                          std::to_string(position_ + static_cast<std::uint64_t>(m.first - bytes.begin())));
    }
    position_ += bytes.size();
  }

  // A source longer than the decoded data shows only here, since every chunk matched: 100 bytes
  // decoded against a source of 120. After a failure the lengths are not compared, because
  // decoding stopped early.
  void End(const Error* failure) override {
    if (failure) {
      problems_.push_back(failure->what());
    } else if (sourceFile_ && !differs_ && position_ != sourceFile_->size()) {
      problems_.push_back(PathText(dataPath_) + ": gives " + std::to_string(position_) + " bytes but " +
                          PathText(*source_) + " has " + std::to_string(sourceFile_->size()));
    }
    // The check lives on until all problems are collected, so without this each finished entry
    // would keep its source open.
    sourceFile_.reset();
    expected_ = {};
  }

  bool compared() const { return compared_; }
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  fs::path dataPath_;
  const fs::path* source_;
  std::optional<InputFile> sourceFile_;
  std::vector<std::uint8_t> expected_;
  // Bytes matched so far, which is also the source offset of the next chunk.
  std::uint64_t position_ = 0;
  bool differs_ = false;
  // Kept apart from sourceFile_, which is empty again by the time the result is counted.
  bool compared_ = false;
  std::vector<std::string> problems_;
};

// Why the entry's data file is not read at all, if it is not.
std::optional<std::string> EntryNotReadable(const fs::path& folder, const std::string& name, const IndexEntry& entry) {
  if (!EntryPathInside(folder, name)) {
    return PathText(folder / kIndexFileName) + ": the entry name would lead outside the output folder; not read";
  }
  // A stored entry may have an empty record; the other type codes need one to be decoded.
  if (entry.typeCode != kTypeStored && entry.record.empty()) {
    return PathText(folder / kIndexFileName) + ": type code " + std::to_string(entry.typeCode) +
           " without a header record";
  }
  return std::nullopt;
}

}  // namespace

CheckResult CheckOutputFolder(const fs::path& folder, CodePage codePage, const std::map<std::string, fs::path>& sources,
                              int workerCount, DeflateBackendKind library) {
  CheckResult result;
  try {
    // Takes the index as a parameter because it is also called while the snapshot is being opened,
    // before result.entryNames is filled.
    const auto entryName = [codePage](const WholeIndex& index, std::size_t i) {
      return DecodeText(index.directory[i].name, codePage);
    };
    // Every entry that can be read at all is opened before any is decoded.
    const FolderSnapshot snapshot =
        OpenFolderSnapshot(folder, [&](const WholeIndex& index, std::size_t i) -> std::optional<fs::path> {
          // The same test decides the refusals below, so an entry is asked for here exactly when
          // it is read back later.
          if (!index.entries[i] || EntryNotReadable(folder, entryName(index, i), *index.entries[i])) return std::nullopt;
          return RelativePathOf(entryName(index, i));
        });
    const FolderHandle& handle = *snapshot.folder;
    const WholeIndex& index = snapshot.index;
    // Names come first: the problems below look theirs up by entry number.
    for (std::size_t i = 0; i < index.directory.size(); ++i) result.entryNames.push_back(entryName(index, i));
    for (const IndexProblem& p : index.problems) {
      result.problems.push_back({p.entry ? result.entryNames[*p.entry] : std::string(), p.error.what()});
    }

    // Every entry's problems in index order: those found before reading, or its check's.
    std::vector<std::optional<std::string>> refusals(index.entries.size());
    // files holds bare pointers to these checks, so they must stay alive until ReadBackFiles
    // returns. A slot stays null for an entry that is not read.
    std::vector<std::unique_ptr<EntryCheck>> checks(index.entries.size());
    std::vector<FileToReadBack> files;
    for (std::size_t i = 0; i < index.entries.size(); ++i) {
      if (!index.entries[i]) continue;
      const std::string& name = result.entryNames[i];
      refusals[i] = EntryNotReadable(folder, name, *index.entries[i]);
      if (refusals[i]) continue;
      const auto source = sources.find(name);
      const fs::path dataName = *RelativePathOf(name);
      checks[i] = std::make_unique<EntryCheck>(handle.PathOf(dataName), source == sources.end() ? nullptr : &source->second);
      // The record is a view into snapshot.index, and the snapshot outlives the reading.
      files.push_back({index.entries[i]->typeCode, index.entries[i]->record, &handle, dataName, checks[i].get(),
                       snapshot.dataFiles[i], snapshot.openFailures[i]});
    }
    ReadBackFiles(files, workerCount, library);

    // Collecting by entry number after all workers are done keeps the order independent of which
    // file finished first.
    for (std::size_t i = 0; i < index.entries.size(); ++i) {
      const std::string& name = result.entryNames[i];
      if (refusals[i]) result.problems.push_back({name, *refusals[i]});
      if (!checks[i]) continue;
      if (checks[i]->compared()) ++result.entriesCompared;
      for (const std::string& p : checks[i]->problems()) result.problems.push_back({name, p});
    }
  } catch (const Error& e) {
    // An error while the snapshot is opened ends up here, as a problem of the whole index with no
    // entry names listed.
    result.problems.push_back({"", e.what()});
  }
  return result;
}

}  // namespace quor
