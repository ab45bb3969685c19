// "quor compress".
#include "cli/compress_command.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <memory>
#include <system_error>

#include "cli/interrupt.h"
#include "cli/progress_line.h"
#include "cli/report.h"
#include "engine/cmp_format.h"
#include "engine/compress_run.h"
#include "engine/deflate_backend.h"
#include "engine/entry_path.h"
#include "engine/error.h"
#include "engine/folder_commit.h"
#include "index/index_file.h"
#include "list/dropped_items.h"
#include "list/file_list.h"
#include "list/folder_prefix.h"
#include "list/run_plan_builder.h"

namespace quor::cli {

namespace {

namespace fs = std::filesystem;

// How often the progress line is redrawn and an interrupt looked for; the run itself never
// waits for this clock.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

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

CompressSettings SettingsOf(const CompressOptions& options) {
  CompressSettings settings;
  settings.typeCode = TypeCodeOf(options.type);
  settings.gzip.level = options.level;
  settings.gzip.huffmanOnly = options.huffman;
  settings.gzip.backend = options.deflate == "libdeflate" ? DeflateBackendKind::kLibdeflate : DeflateBackendKind::kZlib;
  settings.bytePair.maxChars = options.maxChars;
  settings.bytePair.threshold = options.threshold;
  return settings;
}

// Drives the run to its end. Gives 0, or the exit status of a failed or interrupted run
// (which is then cancelled).
int DriveRun(CompressRun& run, const CompressOptions& options) {
  ProgressLine progressLine(!options.quiet);
  run.Start();
  for (;;) {
    const bool finished = run.WaitUntilFinished(kRedrawInterval);
    const RunSnapshot snapshot = run.Snapshot();
    progressLine.Update(snapshot.chunksDone, snapshot.totalChunks);
    if (const int signal = InterruptSignal()) {
      progressLine.Clear();
      std::fprintf(stderr, "quor: interrupted; removing what the run wrote\n");
      run.Cancel();
      return 128 + signal;
    }
    if (snapshot.failures > 0) {
      progressLine.Clear();
      run.Cancel();
      for (const EntryProgress& entry : snapshot.entries) {
        if (entry.state == EntryState::kFailed) PrintError(entry.failure);
      }
      std::fprintf(stderr, "quor: the run was stopped; the output folder is as it was\n");
      return 1;
    }
    if (finished) return 0;
  }
}

}  // namespace

CLI::App* AddCompressCommand(CLI::App& app, CompressOptions& options) {
  CLI::App* cmd = app.add_subcommand("compress", "Compress files into data files and a 05.CMP in an output folder");
  cmd->add_option("-t,--type", options.type, "Compression type: 1.0, 2.0 or 2.x")
      ->required()
      ->check(CLI::IsMember({"1.0", "2.0", "2.x", "2.X"}));
  cmd->add_option("-o,--output", options.outputFolder, "Output folder (created if missing)")->required();
  cmd->add_option("-p,--jobs", options.jobs, "Chunks compressed at once (worker threads), 1 to 32")
      ->check(CLI::Range(1, kMaxWorkerCount))
      ->capture_default_str();
  cmd->add_option("--level", options.level, "Gzip level 1 to 9 for Type 2.0 and 2.X (default: zlib's default level)")
      ->check(CLI::Range(1, 9));
  for (int digit = 1; digit <= 9; ++digit) {
    cmd->add_flag_callback("-" + std::to_string(digit), [&options, digit] { options.level = digit; },
                           digit == 1 ? "Same as --level 1 (and -2 ... -9 likewise)" : "")
        ->group(digit == 1 ? "Options" : "");
  }
  cmd->add_flag("--huffman", options.huffman, "Huffman-only gzip coding for Type 2.0 and 2.X");
  cmd->add_option("--deflate", options.deflate,
                  "Deflate library for Type 2.0 and 2.X: zlib (the reference bytes) or libdeflate (faster, other but "
                  "equally valid bytes)")
      ->check(CLI::IsMember({"zlib", "libdeflate"}))
      ->capture_default_str();
  cmd->add_option("--max-chars", options.maxChars, "Type 1.0: distinct byte values per block, 80 to 225")
      ->check(CLI::Range(BytePairSettings::kMinMaxChars, BytePairSettings::kMaxMaxChars))
      ->capture_default_str();
  cmd->add_option("--threshold", options.threshold, "Type 1.0: smallest count of a replaced pair, 2 to 6")
      ->check(CLI::Range(BytePairSettings::kMinThreshold, BytePairSettings::kMaxThreshold))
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
  const CompressSettings settings = SettingsOf(options);
  if (settings.typeCode != kType1) {
    if (const auto problem = DeflateSettingsProblem(settings.gzip)) {
      PrintError("--deflate " + options.deflate, *problem);
      return 2;
    }
  }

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

  CatchInterrupts();
  std::unique_ptr<CompressRun> run;
  try {
    RunPlan plan = MakeRunPlan(list, openedIndex.get(), options.outputFolder);
    openedIndex.reset();  // every carried-over record has been copied out of it
    run = std::make_unique<CompressRun>(std::move(plan), settings, options.jobs);
  } catch (const Error& e) {
    PrintError(e);
    std::fprintf(stderr, "quor: nothing was compressed; the output folder is as it was\n");
    return 1;
  }
  PrintFolderNotes(options.outputFolder, run->folderNotes());

  if (const int status = DriveRun(*run, options)) return status;
  try {
    run->Commit();
  } catch (const Error& e) {
    PrintError(e);
    std::error_code ec;
    std::fprintf(stderr, fs::exists(fs::path(options.outputFolder) / kJournalFileName, ec)
                             ? "quor: the run was not committed; the next command in the folder puts it back as it was\n"
                             : "quor: the run was not committed; the output folder is as it was\n");
    return 1;
  }

  const std::vector<EntryResult> results = run->Results();
  std::size_t storedWhole = 0;
  for (const EntryResult& entry : results) {
    if (!entry.storedForAStoredChunk) continue;
    ++storedWhole;
    std::fprintf(stderr,
                 "quor: warning: %s: a stored chunk of it would read back as a compressed one; the file is stored "
                 "whole\n",
                 entry.sourcePath.string().c_str());
  }
  if (!options.quiet) {
    std::size_t files = 0;
    std::uint64_t bytesIn = 0, bytesOut = 0;
    for (const EntryResult& entry : results) {
      if (entry.sourcePath.empty()) continue;
      ++files;
      bytesIn += entry.sourceLength;
      bytesOut += entry.dataLength;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime).count();
    PrintSummary(files, bytesIn, bytesOut, seconds);
    if (storedWhole > 0) std::printf("%zu file(s) stored whole for a stored chunk that would read back wrong\n", storedWhole);
  }
  return allTaken ? 0 : 1;
}

}  // namespace quor::cli
