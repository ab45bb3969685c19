// "quor extract": entries of an output folder decoded back into their original files.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <system_error>

#include "cli/code_page_option.h"
#include "cli/index_commands.h"
#include "cli/interrupt.h"
#include "cli/jobs_option.h"
#include "cli/report.h"
#include "cli/usage.h"
#include "engine/codecs/inflate_backend.h"
#include "engine/error.h"
#include "engine/format/cmp_format.h"
#include "engine/index/index_file.h"
#include "engine/run/folder_snapshot.h"
#include "engine/run/read_back.h"
#include "engine/storage/file_io.h"
#include "engine/storage/folder_handle.h"
#include "engine/storage/temporary_names.h"
#include "engine/text/entry_path.h"
#include "engine/text/path_text.h"
#include "engine/text/text_case.h"
#include "list/control_characters.h"

namespace quor::cli {

namespace {

namespace fs = std::filesystem;

// One entry decoded into its target inside the folder extracted into (reached without
// following links, as the folder may hold links planted to redirect the files), through a part
// file that never stays behind. The part file is named after the entry's place in the index,
// not after the target, so that it fits wherever the target's name fits.
class EntryExtract final : public DecodedFileSink {
 public:
  EntryExtract(std::string name, const FolderHandle& output, fs::path target, std::size_t place)
      : name_(std::move(name)),
        output_(output),
        target_(std::move(target)),
        partial_(target_.parent_path() / ("extract-" + std::to_string(place) + kTemporarySuffix)) {}

  void Begin() override {
    output_.MakeFolders(target_.parent_path());
    if (output_.KindOf(partial_) == FileKind::kFile) output_.Remove(partial_);  // of a run cut short
    file_.emplace(output_, partial_);
    begun_ = true;
  }

  void Chunk(std::span<const std::uint8_t> bytes) override { file_->Write(bytes); }

  void End(const Error* failure) override {
    try {
      if (failure) throw *failure;
      file_->Close();
      file_.reset();
      output_.Rename(partial_, target_);
      extracted_ = true;
    } catch (const Error& e) {
      stopped_ = e.kind() == ErrorKind::kStopped;
      failure_ = e.file().empty() ? name_ + ": " + e.what() : std::string(e.what());
      file_.reset();
      try {
        if (begun_) output_.Remove(partial_);
      } catch (const Error&) {
        // A part file that will not go is named by its suffix as unfinished.
      }
    }
  }

  const std::string& name() const { return name_; }
  const fs::path& target() const { return target_; }
  bool extracted() const { return extracted_; }
  bool stopped() const { return stopped_; }
  // What went wrong, "FILE: reason"; empty once extracted.
  const std::string& failure() const { return failure_; }

 private:
  std::string name_;
  const FolderHandle& output_;
  fs::path target_;  // relative to output_
  fs::path partial_;
  std::optional<OutputFile> file_;
  bool begun_ = false;
  bool extracted_ = false;
  bool stopped_ = false;
  std::string failure_;
};

// The folders of `relative` (an entry's target, below `folder`) that are not there yet, which
// its extraction will make.
void AddMissingFolders(const FolderHandle& folder, const fs::path& relative, std::set<fs::path>& missing) {
  for (fs::path p = relative.parent_path(); !p.empty(); p = p.parent_path()) {
    if (folder.KindOf(p) == FileKind::kMissing) missing.insert(p);
  }
}

// The folder `path` and those of its parents that are not there yet, deepest first.
std::vector<fs::path> MissingFoldersOf(const fs::path& path) {
  std::vector<fs::path> missing;
  std::error_code ec;
  for (fs::path p = path; !p.empty() && !fs::exists(fs::symlink_status(p, ec)); p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  return missing;
}

}  // namespace

CLI::App* AddExtractCommand(CLI::App& app, ExtractOptions& options) {
  CLI::App* cmd = app.add_subcommand("extract", "Decode entries of an output folder back into their original files");
  cmd->add_option("DIR", options.folder, "Output folder holding 05.CMP")
      ->required()
      ->check(NotStandardStream("an output folder cannot be read from standard input; name the folder"))
      ->type_name("");
  cmd->add_option("ENTRY", options.entries, "Entries to extract (all when none is named)")->type_name("");
  cmd->add_option("-o,--output", options.output, "Folder to write the files into, under their entry names; required")
      ->required()
      ->check(NotEmpty("a folder"))
      ->check(NotStandardStream("standard output cannot hold a folder of files; name a folder"))
      ->type_name("DIR");
  AddCodePageOption(*cmd, options.codePage);
  AddJobsOption(*cmd, options.jobs, "decoded", "one per processor");
  cmd->add_flag("-f,--force", options.force, "Replace files that already exist in the output");
  cmd->add_flag("-v,--verbose", options.verbose, "Name every file written");
  return cmd;
}

int RunExtract(const ExtractOptions& options) {
  if (RefusePathArgument(options.folder, PathArgument::kFolder)) return 1;
  const fs::path folder = PathFromText(options.folder), output = PathFromText(options.output);
  const CodePage codePage = CodePageOfOption(options.codePage);
  ReportRecovery(folder);
  if (RefuseFolderWithoutIndex(options.folder)) return 1;
  std::error_code ec;
  if (fs::equivalent(folder, output, ec)) {
    PrintError(options.output, "is the folder being read; its data files would be overwritten");
    return 1;
  }
  if (fs::exists(output, ec) && !fs::is_directory(output, ec)) {
    PrintError(options.output, "not a folder");
    return 1;
  }

  // Exactly the named entries, every one of which must be in the index.
  std::set<std::string> wanted;
  for (const std::string& e : options.entries) wanted.insert(UpperCase(e));

  // Both folders are reached only through their handles: links below them are not followed.
  // Every data file to extract is opened before any is decoded, so that all come from one commit.
  FolderSnapshot snapshot;
  try {
    snapshot = OpenFolderSnapshot(folder, [&](const WholeIndex& index, std::size_t i) -> std::optional<fs::path> {
      const std::string name = DecodeText(index.directory[i].name, codePage);
      if (!index.entries[i] || (!wanted.empty() && wanted.count(name) == 0)) return std::nullopt;
      return RelativePathOf(name);
    });
  } catch (const Error& e) {
    PrintError(e);
    return 1;
  }
  const FolderHandle& source = *snapshot.folder;
  const WholeIndex& index = snapshot.index;
  std::optional<FolderHandle> target;
  int status = 0;
  for (const IndexProblem& p : index.problems) {
    PrintError(p.error);
    status = 1;
  }
  std::vector<std::string> names;
  for (const DirectoryEntry& d : index.directory) names.push_back(DecodeText(d.name, codePage));

  for (const std::string& w : wanted) {
    if (std::find(names.begin(), names.end(), w) == names.end()) {
      PrintError(w, "no such entry in the index; nothing was extracted");
      return 1;
    }
  }

  const std::vector<fs::path> outputFoldersMade = MissingFoldersOf(output);
  try {
    fs::create_directories(output, ec);
    target.emplace(output);
  } catch (const Error& e) {
    PrintError(e);
    return 1;
  }

  // What each entry comes to, in index order: a refusal printed as it stands, or its extraction.
  struct Outcome {
    std::string refusal;
    std::unique_ptr<EntryExtract> extract;
  };
  std::vector<Outcome> outcomes;
  std::vector<FileToReadBack> files;
  std::set<fs::path> foldersMade;  // below the output folder, for the entries
  std::set<fs::path> replaced;     // files there before, replaced under -f
  for (std::size_t i = 0; i < index.directory.size(); ++i) {
    const std::string& name = names[i];
    if (!wanted.empty() && wanted.count(name) == 0) continue;
    if (!index.entries[i]) continue;  // its record could not be read; said above
    const std::optional<fs::path> relative = RelativePathOf(name);
    if (!relative) {
      outcomes.push_back({name + ": entry name leads outside the folder; not extracted", nullptr});
      continue;
    }
    if (target->KindOf(*relative) != FileKind::kMissing) {
      if (!options.force) {
        outcomes.push_back({PathText(target->PathOf(*relative)) + ": already exists; give -f to replace it", nullptr});
        continue;
      }
      replaced.insert(*relative);
    }
    AddMissingFolders(*target, *relative, foldersMade);
    outcomes.push_back({"", std::make_unique<EntryExtract>(name, *target, *relative, i)});
    files.push_back(
        {index.entries[i]->typeCode, index.entries[i]->record, &source, *relative, outcomes.back().extract.get(),
         snapshot.dataFiles[i], snapshot.openFailures[i]});
  }

  CatchInterrupts();
  ReadBackFiles(files, options.jobs, FastestInflateBackend(), [] { return InterruptSignal() != 0; });
  for (const Outcome& outcome : outcomes) {
    const EntryExtract* extract = outcome.extract.get();
    if (!extract) {
      PrintError(outcome.refusal);
      status = 1;
    } else if (extract->stopped()) {
      // As a reading on one thread would have it: the first entry the stop cut short is named,
      // and nothing after it.
      PrintError("interrupted; " + extract->name() + " was not extracted");
      break;
    } else if (!extract->failure().empty()) {
      PrintError(extract->failure());
      status = 1;
    } else if (options.verbose && !InterruptSignal()) {
      std::printf("%s\n", EscapeControlCharacters(PathText(target->PathOf(extract->target()))).c_str());
    }
  }
  if (const int signal = InterruptSignal()) {
    // An interrupted extract leaves nothing it made: the files it finished (a file it replaced
    // is gone either way, so its new copy stays), then the folders it made, when empty.
    for (const Outcome& outcome : outcomes) {
      const EntryExtract* extract = outcome.extract.get();
      if (extract && extract->extracted() && replaced.count(extract->target()) == 0) {
        try {
          target->Remove(extract->target());
        } catch (const Error& e) {
          PrintError(e);
        }
      }
    }
    for (auto made = foldersMade.rbegin(); made != foldersMade.rend(); ++made) {
      try {
        target->Remove(*made);
      } catch (const Error&) {
        // Something else was put there meanwhile: the folder stays with it.
      }
    }
    target.reset();
    for (const fs::path& made : outputFoldersMade) {
      if (!fs::remove(made, ec)) break;
    }
    return 128 + signal;
  }
  return status;
}

}  // namespace quor::cli
