// "quor compress".
#include "cli/compress_command.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <system_error>
#include <thread>

#include "cli/report.h"
#include "engine/batch_run.h"
#include "engine/cmp_format.h"
#include "engine/error.h"
#include "engine/gzip_chunk_encoder.h"
#include "list/file_list.h"

namespace quor::cli {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(20);

std::uint16_t TypeCodeOf(const std::string& type) {
  if (type == "1.0") return kType1;
  if (type == "2.0") return kType2;
  return kType2X;  // "2.x" / "2.X": the only other value the option accepts
}

// Builds the list as the window would: refused files are reported and left out.
bool BuildList(const CompressOptions& options, FileList& list) {
  bool allTaken = true;
  for (const std::string& file : options.files) {
    switch (list.AddFile(file)) {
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
  list.Sort();
  return allTaken;
}

std::uint64_t BytesOnDisk(const std::filesystem::path& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  return ec ? 0 : size;
}

}  // namespace

CLI::App* AddCompressCommand(CLI::App& app, CompressOptions& options) {
  CLI::App* cmd = app.add_subcommand("compress", "Compress files into data files and a 05.CMP in an output folder");
  cmd->add_option("-t,--type", options.type, "Compression type: 1.0, 2.0 or 2.x")
      ->required()
      ->check(CLI::IsMember({"1.0", "2.0", "2.x", "2.X"}));
  cmd->add_option("-o,--output", options.outputFolder, "Output folder (created if missing)")->required();
  cmd->add_option("-p,--jobs", options.jobs, "Files compressed at once")->check(CLI::Range(1, 32))->capture_default_str();
  cmd->add_option("--level", options.level, "Gzip level for Type 2.0 and 2.X (default: zlib's default level)")
      ->check(CLI::Range(1, 9));
  cmd->add_flag("--huffman", options.huffman, "Huffman-only gzip coding for Type 2.0 and 2.X");
  cmd->add_option("--max-chars", options.maxChars, "Type 1.0: distinct byte values per block")
      ->check(CLI::Range(80, 225))
      ->capture_default_str();
  cmd->add_option("--threshold", options.threshold, "Type 1.0: smallest count of a replaced pair")
      ->check(CLI::Range(2, 6))
      ->capture_default_str();
  cmd->add_option("FILE", options.files, "Files to compress")->required();
  return cmd;
}

int RunCompress(const CompressOptions& options) {
  const auto startTime = std::chrono::steady_clock::now();
  FileList list;
  const bool allTaken = BuildList(options, list);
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
  for (const ListEntry& e : list.entries()) entries.push_back({e.entryName, e.sourcePath, std::nullopt});

  std::unique_ptr<BatchRun> run;
  try {
    run = std::make_unique<BatchRun>(settings, entries, nullptr);
  } catch (const Error& e) {
    PrintError(e);
    return 1;
  }

  for (;;) {
    const RunProgress progress = run->Tick(options.jobs);
    const std::vector<RunFailure> failures = run->Failures();
    if (!failures.empty()) {
      run->Cancel();
      for (const RunFailure& f : failures) PrintError(f.failure.message);
      std::fprintf(stderr, "quor: the run was stopped; no 05.CMP was written\n");
      return 1;
    }
    if (progress.finished) break;
    std::this_thread::sleep_for(kPollInterval);
  }

  try {
    run->Commit();
  } catch (const Error& e) {
    PrintError(e);
    return 1;
  }

  std::uint64_t bytesIn = 0, bytesOut = 0;
  for (const auto& job : run->jobs()) {
    bytesIn += BytesOnDisk(job->SourcePath());
    bytesOut += BytesOnDisk(job->OutputPath());
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime).count();
  PrintSummary(run->jobs().size(), bytesIn, bytesOut, seconds);
  return allTaken ? 0 : 1;
}

}  // namespace quor::cli
