// "quor compress".
#include "cli/compress_command.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <memory>
#include <system_error>
#include <thread>

#include "cli/interrupt.h"
#include "cli/progress_line.h"
#include "cli/report.h"
#include "engine/batch_run.h"
#include "engine/cmp_format.h"
#include "engine/entry_path.h"
#include "engine/error.h"
#include "engine/gzip_chunk_encoder.h"
#include "index/index_file.h"
#include "list/dropped_items.h"
#include "list/file_list.h"
#include "list/folder_prefix.h"

namespace quor::cli {

namespace {

namespace fs = std::filesystem;

constexpr auto kPollInterval = std::chrono::milliseconds(20);

std::uint16_t TypeCodeOf(const std::string& type) {
  if (type == "1.0") return kType1;
  if (type == "2.0") return kType2;
  return kType2X;  // "2.x" / "2.X": the only other value the option accepts
}

// Adds the files as the window adds a drop: refused and missing ones are reported and left
// out. Gives whether every item was taken.
bool AddFiles(const std::vector<std::string>& items, const std::string& prefix, FileList& list) {
  const DroppedFiles dropped = ExpandDroppedItems(items);
  for (const std::string& missing : dropped.skipped) PrintError(missing, "no such file or folder");
  bool allTaken = dropped.skipped.empty();
  for (const std::string& file : dropped.files) {
    switch (list.AddFile(file, prefix)) {
      case AddOutcome::kAdded:
      case AddOutcome::kReplaced:
        break;
      case AddOutcome::kForbiddenName:
        PrintError(file, "forbidden file name; not added");
        allTaken = false;
        break;
      case AddOutcome::kAlreadyAdded:
        PrintError(file, "this file has been already added; listed once");
        allTaken = false;
        break;
    }
  }
  return allTaken;
}

// Carried-over entries keep referring to the data files of their names in the output folder;
// say so when such a file is not there (an index opened from another folder, say).
void WarnOfMissingCarriedData(const FileList& list, const fs::path& outputFolder) {
  for (const ListEntry& e : list.entries()) {
    if (e.IsNewFile()) continue;
    const std::optional<fs::path> data = EntryPathInside(outputFolder, e.entryName);
    std::error_code ec;
    if (!data || !fs::is_regular_file(*data, ec)) {
      std::fprintf(stderr, "quor: warning: %s: carried over, but the output folder holds no such data file\n",
                   e.entryName.c_str());
    }
  }
}

// A 05.CMP already in the output folder is replaced only when it is being extended or -f says so.
bool MayReplaceIndex(const CompressOptions& options) {
  const fs::path existing = fs::path(options.outputFolder) / kIndexFileName;
  std::error_code ec;
  if (!fs::exists(existing, ec) || options.force) return true;
  if (!options.openIndex.empty() && fs::equivalent(existing, options.openIndex, ec)) return true;
  PrintError(existing.string(), "already exists; give -f to replace it, or --open it to extend it");
  return false;
}

std::uint64_t BytesOnDisk(const fs::path& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  return ec ? 0 : size;
}

// Drives the run to its end. Gives 0, or the exit status of a failed or interrupted run
// (which is then cancelled).
int DriveRun(BatchRun& run, const CompressOptions& options) {
  ProgressLine progressLine(!options.quiet);
  for (;;) {
    const RunProgress progress = run.Tick(options.jobs);
    progressLine.Update(progress.chunksDone, progress.totalChunks);
    if (const int signal = InterruptSignal()) {
      progressLine.Clear();
      std::fprintf(stderr, "quor: interrupted; removing what the run wrote\n");
      run.Cancel();
      return 128 + signal;
    }
    const std::vector<RunFailure> failures = run.Failures();
    if (!failures.empty()) {
      progressLine.Clear();
      run.Cancel();
      for (const RunFailure& f : failures) PrintError(f.failure.message);
      std::fprintf(stderr, "quor: the run was stopped; the output folder is as it was\n");
      return 1;
    }
    if (progress.finished) return 0;
    std::this_thread::sleep_for(kPollInterval);
  }
}

}  // namespace

CLI::App* AddCompressCommand(CLI::App& app, CompressOptions& options) {
  CLI::App* cmd = app.add_subcommand("compress", "Compress files into data files and a 05.CMP in an output folder");
  cmd->add_option("-t,--type", options.type, "Compression type: 1.0, 2.0 or 2.x")
      ->required()
      ->check(CLI::IsMember({"1.0", "2.0", "2.x", "2.X"}));
  cmd->add_option("-o,--output", options.outputFolder, "Output folder (created if missing)")->required();
  cmd->add_option("-p,--jobs", options.jobs, "Files compressed at once, 1 to 32")->check(CLI::Range(1, 32))->capture_default_str();
  cmd->add_option("--level", options.level, "Gzip level 1 to 9 for Type 2.0 and 2.X (default: zlib's default level)")
      ->check(CLI::Range(1, 9));
  for (int digit = 1; digit <= 9; ++digit) {
    cmd->add_flag_callback("-" + std::to_string(digit), [&options, digit] { options.level = digit; },
                           digit == 1 ? "Same as --level 1 (and -2 ... -9 likewise)" : "")
        ->group(digit == 1 ? "Options" : "");
  }
  cmd->add_flag("--huffman", options.huffman, "Huffman-only gzip coding for Type 2.0 and 2.X");
  cmd->add_option("--max-chars", options.maxChars, "Type 1.0: distinct byte values per block, 80 to 225")
      ->check(CLI::Range(80, 225))
      ->capture_default_str();
  cmd->add_option("--threshold", options.threshold, "Type 1.0: smallest count of a replaced pair, 2 to 6")
      ->check(CLI::Range(2, 6))
      ->capture_default_str();
  cmd->add_option("--folder", options.folderPrefix,
                  "Folder for the entries in the output folder (such as COVERAGE/LEXUS), in place of IDX/ and BMP/");
  cmd->add_option("--open", options.openIndex,
                  "Extend this 05.CMP: its entries are carried over without recompressing; a file of the same entry "
                  "name replaces one");
  cmd->add_flag("-f,--force", options.force, "Replace a 05.CMP in the output folder that is not being extended");
  cmd->add_flag("-q,--quiet", options.quiet, "No progress and no summary");
  cmd->add_option("FILE", options.items, "Files to compress; a folder adds the files lying directly in it")->required();
  return cmd;
}

int RunCompress(const CompressOptions& options) {
  const auto startTime = std::chrono::steady_clock::now();
  const std::string prefix = NormalizeFolderPrefix(options.folderPrefix);
  if (const auto problem = FolderPrefixProblem(prefix)) {
    PrintError(options.folderPrefix, "folder prefix " + *problem);
    return 2;
  }
  if (!MayReplaceIndex(options)) return 1;

  FileList list;
  std::unique_ptr<IndexReader> openedIndex;
  if (!options.openIndex.empty()) {
    try {
      openedIndex = std::make_unique<IndexReader>(options.openIndex);
      const DirectoryListing listing = openedIndex->ReadIndexDirectory();
      if (listing.damage) throw *listing.damage;
      for (const DirectoryEntry& e : listing.entries) list.AddCarriedOver(e.name, e.position);
    } catch (const Error& e) {
      PrintError(e);
      return 1;
    }
  }
  const bool allTaken = AddFiles(options.items, prefix, list);
  list.Sort();
  WarnOfMissingCarriedData(list, options.outputFolder);
  if (!list.HasNewFile()) {
    PrintError(options.outputFolder, "no file to compress");
    return 1;
  }

  RunSettings settings;
  settings.outputFolder = options.outputFolder;
  settings.typeCode = TypeCodeOf(options.type);
  settings.gzipMode = MakeGzipMode(options.level, options.huffman);
  settings.maxChars = options.maxChars;
  settings.threshold = options.threshold;

  std::vector<RunEntry> entries;
  for (const ListEntry& e : list.entries()) entries.push_back({e.entryName, e.sourcePath, e.directoryPosition});

  CatchInterrupts();
  std::unique_ptr<BatchRun> run;
  try {
    run = std::make_unique<BatchRun>(settings, entries, openedIndex.get());
  } catch (const Error& e) {
    PrintError(e);
    return 1;
  }
  openedIndex.reset();  // every carried-over record has been copied out of it

  if (const int status = DriveRun(*run, options)) return status;
  try {
    run->Commit();
  } catch (const Error& e) {
    PrintError(e);
    return 1;
  }

  if (!options.quiet) {
    std::size_t files = 0;
    std::uint64_t bytesIn = 0, bytesOut = 0;
    for (const auto& job : run->jobs()) {
      if (job->CarriedOver()) continue;
      ++files;
      bytesIn += BytesOnDisk(job->SourcePath());
      bytesOut += BytesOnDisk(job->OutputPath());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime).count();
    PrintSummary(files, bytesIn, bytesOut, seconds);
  }
  return allTaken ? 0 : 1;
}

}  // namespace quor::cli
