// "quor compress".
#include "cli/compress_command.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>

#include "batch/batch.h"
#include "batch/source_gathering.h"
#include "cli/batch_messages.h"
#include "cli/code_page_option.h"
#include "cli/compress_report.h"
#include "cli/interrupt.h"
#include "cli/jobs_option.h"
#include "cli/progress_line.h"
#include "cli/report.h"
#include "cli/source_messages.h"
#include "cli/usage.h"
#include "engine/codecs/deflate_backend.h"
#include "engine/error.h"
#include "engine/format/cmp_format.h"
#include "engine/run/compress_run.h"
#include "engine/text/code_page.h"
#include "engine/text/path_text.h"
#include "list/collation.h"
#include "list/file_list.h"

namespace quor::cli {

namespace {

// How often the progress line is redrawn and an interrupt looked for; the run itself never
// waits for this clock.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);


// The gzip level is the last of --level, -1 ... -9 and --best on the command line, as in gzip;
// options that the chosen type does not use are noted for a warning.
void ResolveAfterParsing(const CLI::App& cmd, CompressOptions& options) {
  // CLI11 lists an option here once for each time it was given, so the last assignment in this
  // loop wins. With -3 --best --level 5 the level goes to 3, bestLevel turns on, then the level
  // becomes 5 and bestLevel goes off again. With --level 5 --best the 5 stays in options.level,
  // but SettingsOf passes over it.
  for (const CLI::Option* option : cmd.parse_order()) {
    // -2 ... -9 are hidden from the help, so they are known by their short name alone.
    const std::vector<std::string>& shortNames = option->get_snames();
    // CLI11 keeps short names without their dash, so -7 arrives as "7". The range test keeps
    // letters such as t, o or q from being read as levels.
    if (shortNames.size() == 1 && shortNames[0].size() == 1 && shortNames[0][0] >= '1' && shortNames[0][0] <= '9') {
      options.level = shortNames[0][0] - '0';
      options.bestLevel = false;
    }
    if (option->check_lname("level")) {
      options.level = option->as<int>();
      options.bestLevel = false;
    }
    // Only the flag is set, as the highest level depends on --deflate, which may come later on the
    // command line; SettingsOf works out the number.
    if (option->check_lname("best")) options.bestLevel = true;
  }
  // Counts what was typed, so a default value never causes a warning. CLI11 throws for a name the
  // subcommand does not have, so an option renamed in AddCompressCommand must be renamed here too.
  const auto given = [&cmd](const std::string& name) { return cmd.count(name) > 0; };
  std::vector<std::string> notUsed;
  if (options.typeCode == kType1) {
    if (given("--level")) notUsed.push_back("--level");
    if (given("--best")) notUsed.push_back("--best");
    // Goes by digit and not by typing order: -5 -3 is reported as -3, then -5, and a repeated flag
    // is named once.
    for (int digit = 1; digit <= 9; ++digit) {
      if (given("-" + std::to_string(digit))) notUsed.push_back("-" + std::to_string(digit));
    }
    if (given("--huffman")) notUsed.push_back("--huffman");
    if (given("--deflate")) notUsed.push_back("--deflate");
    for (const std::string& option : notUsed) {
      options.warnings.push_back(option + " applies to Type 2.0 and 2.X only; ignored");
    }
  } else {
    if (given("--max-chars")) notUsed.push_back("--max-chars");
    if (given("--threshold")) notUsed.push_back("--threshold");
    for (const std::string& option : notUsed) options.warnings.push_back(option + " applies to Type 1.0 only; ignored");
  }
}

// Turns the parsed options into the engine's settings. It must run after ResolveAfterParsing,
// which settles level and bestLevel. Both the gzip and the byte-pair groups are filled whatever
// the type is; typeCode tells which one counts.
CompressSettings SettingsOf(const CompressOptions& options) {
  CompressSettings settings;
  settings.typeCode = options.typeCode;
  settings.gzip.backend = options.deflate;
  // --best becomes a number only here, when the library is known: 12 with --deflate libdeflate and
  // 9 with zlib, in whichever order the two options were typed.
  settings.gzip.level = options.bestLevel ? MaxGzipLevel(settings.gzip.backend) : options.level;
  settings.gzip.huffmanOnly = options.huffman;
  settings.bytePair.maxChars = options.maxChars;
  settings.bytePair.threshold = options.threshold;
  return settings;
}

// Drives the run to its end. Gives 0, or the exit status of a failed or interrupted run
// (which is then cancelled).
int DriveRun(CompressRun& run, const CompressOptions& options) {
  ProgressLine progressLine(!options.quiet && !options.json);
  run.Start();
  for (;;) {
    // The wait comes before the snapshot on purpose. Once it reports the end, the snapshot taken
    // after it holds the final failure count; the other way round, a failure in the last moments
    // could be missed and the run taken for a success.
    const bool finished = run.WaitUntilFinished(kRedrawInterval);
    const RunSnapshot snapshot = run.Snapshot();
    progressLine.Update(snapshot.chunksDone, snapshot.totalChunks);
    // Looked at before the failures and before the end, so a signal that arrives during the last
    // wait still cancels the run instead of letting it be committed. The status follows the
    // shell's custom: SIGINT, signal 2, gives 130.
    if (const int signal = InterruptSignal()) {
      progressLine.Clear();
      std::fprintf(stderr, "quor: interrupted; removing what the run wrote\n");
      run.Cancel();
      return 128 + signal;
    }
    // Tested ahead of finished, since a run may reach its end with failures. The messages come
    // from the snapshot taken before Cancel, so they show the entries as they stood when the
    // failure was noticed.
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

// CLI11 keeps references to the fields of options, and the final callback keeps one to the whole,
// so options must stay in place until parsing is over. Flags without a field of their own, --best
// and -1 ... -9, are read back by ResolveAfterParsing.
CLI::App* AddCompressCommand(CLI::App& app, CompressOptions& options) {
  CLI::App* cmd = app.add_subcommand("compress", "Compress files into data files and a 05.CMP in an output folder");
  cmd->add_option("-t,--type", options.typeCode, "Compression type, required: 1.0, 2.0 or 2.x")
      ->required()
      ->transform(OneOf<std::uint16_t>({{"1.0", kType1}, {"2.0", kType2}, {"2.x", kType2X}}))
      ->type_name("TYPE");
  cmd->add_option("-o,--output", options.outputFolder, "Output folder, required (created if missing)")
      ->required()
      ->check(NotEmpty("a folder"))
      ->check(NotStandardStream("standard output cannot hold an output folder; name a folder"))
      ->type_name("DIR");
  AddJobsOption(*cmd, options.jobs, "compressed");
  // The check allows up to 12 with either library, because --deflate may not have been parsed yet.
  // --level 11 with zlib therefore passes here and is refused in RunCompress. TakeLast lets
  // --level be repeated, which CLI11 would otherwise treat as an error.
  cmd->add_option("--level", options.level,
                  "Gzip level for Type 2.0 and 2.X: 1 to 9, or 1 to 12 with --deflate libdeflate (default: zlib's "
                  "default level); the last of --level, -1 ... -9 and --best counts")
      ->check(Number())
      ->check(Between(1, MaxGzipLevel(DeflateBackendKind::kLibdeflate)))
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
      ->type_name("N");
  cmd->add_flag("--best")->description("The deflate library's highest gzip level: 9 with zlib, 12 with libdeflate");
  for (int digit = 1; digit <= 9; ++digit) {
    // CLI11 leaves an option with an empty group out of the help, so -1 alone is shown and speaks
    // for the others.
    cmd->add_flag("-" + std::to_string(digit))
        ->description(digit == 1 ? "Same as --level 1 (and -2 ... -9 likewise)" : "")
        ->group(digit == 1 ? "Options" : "");
  }
  cmd->add_flag("--huffman", options.huffman, "Huffman-only gzip coding for Type 2.0 and 2.X");
  cmd->add_option("--deflate", options.deflate,
                  "Deflate library for Type 2.0 and 2.X: zlib (the reference bytes) or libdeflate (faster, other but "
                  "equally valid bytes)")
      ->transform(OneOf<DeflateBackendKind>(
          {{"zlib", DeflateBackendKind::kZlib}, {"libdeflate", DeflateBackendKind::kLibdeflate}}))
      ->type_name("LIBRARY")
      ->default_str("zlib");
  cmd->add_option("--max-chars", options.maxChars, "Type 1.0: distinct byte values per block, 80 to 225")
      ->check(Number())
      ->check(Between(BytePairSettings::kMinMaxChars, BytePairSettings::kMaxMaxChars))
      ->type_name("N")
      ->capture_default_str();
  cmd->add_option("--threshold", options.threshold, "Type 1.0: smallest count of a replaced pair, 2 to 6")
      ->check(Number())
      ->check(Between(BytePairSettings::kMinThreshold, BytePairSettings::kMaxThreshold))
      ->type_name("N")
      ->capture_default_str();
  AddCodePageOption(*cmd, options.codePage);
  cmd->add_option("--locale", options.locale,
                  "Locale whose string order sorts the entries, such as ru or de_DE (default: ru for code page 1251, "
                  "en for 1252)")
      ->check(CLI::Validator(
          [](const std::string& locale) -> std::string {
            try {
              // Built only to see whether it throws, so that an unknown locale becomes a parsing
              // error. The braces matter: with parentheses C++ would read this as the declaration
              // of a new variable called locale, and the typed name would not be tested.
              Collation{locale};
            } catch (const Error& e) {
              return e.what();
            }
            return {};
          },
          ""))
      ->type_name("LOCALE");
  cmd->add_option("--folder", options.folderPrefix,
                  "Folder for the entries in the output folder (such as COVERAGE/LEXUS), in place of IDX/ and BMP/")
      ->type_name("PREFIX");
  cmd->add_option("--open", options.openIndex,
                  "Extend this 05.CMP: its entries are carried over without recompressing; a file of the same entry "
                  "name replaces one")
      ->check(NotStandardStream("standard input cannot be extended; name a 05.CMP"))
      ->type_name("INDEX");
  cmd->add_option("--files-from", options.filesFrom,
                  "Read more files to compress from this file, one path per line ('-' for standard input)")
      ->type_name("FILE");
  cmd->add_flag("--null", options.nullSeparated,
                "Each path of the --files-from list ends with a NUL byte, not a line end (as find -print0 writes "
                "them)");
  cmd->add_flag("-f,--force", options.force, "Replace a 05.CMP in the output folder that is not being extended");
  CLI::Option* quiet = cmd->add_flag("-q,--quiet", options.quiet, "No progress and no summary; not with -v");
  cmd->add_flag("-v,--verbose", options.verbose, "After the run, a table of the entries with their sizes and ratios")
      ->excludes(quiet);
  cmd->add_flag("--json", options.json, "After the run, the entries as JSON on standard output (no summary)");
  // Not marked as required, since --files-from can supply the files instead; RunCompress checks
  // that at least one of the two was given.
  cmd->add_option("FILE", options.items,
                  "Files to compress; a folder adds the files lying directly in it. A file named here or in "
                  "--files-from that cannot be taken refuses the whole run; one found in a named folder is passed "
                  "over with a word")
      ->check(NotStandardStream("standard input cannot be compressed, as a run must know each file's length before "
                                "it starts; name the file, or give --files-from - to read the names of files"))
      ->type_name("");
  // Runs once parsing is complete, when the type and the order of the options are known. cmd is a
  // local pointer and is captured by value; options belongs to the caller and is captured by
  // reference.
  cmd->final_callback([cmd, &options] { ResolveAfterParsing(*cmd, options); });
  return cmd;
}

int RunCompress(const CompressOptions& options) {
  // Taken before the sources are gathered and read again after the commit, so the seconds and the
  // MB/s of the summary cover the whole command and not just the compression.
  const auto startTime = std::chrono::steady_clock::now();
  if (options.items.empty() && options.filesFrom.empty()) {
    return UsageError("no file to compress: give FILE arguments or --files-from", "compress");
  }
  for (const std::string& warning : options.warnings) PrintError("warning: " + warning);
  const CompressSettings settings = SettingsOf(options);
  // Type 1.0 skips this test, as its gzip options were only warned about: --type 1.0 --level 11
  // goes on.
  if (settings.typeCode != kType1) {
    if (const auto problem = DeflateSettingsProblem(settings.gzip)) {
      // Name the option at fault: the level when only libdeflate has it.
      const bool levelAtFault = settings.gzip.level > MaxGzipLevel(settings.gzip.backend);
      // --best can never be the level at fault, since SettingsOf gave it exactly the library's
      // maximum. A problem other than too high a level is put down to the choice of libdeflate.
      const std::string option = levelAtFault ? "--level " + std::to_string(settings.gzip.level) : "--deflate libdeflate";
      return UsageError(option + ": " + *problem, "compress");
    }
  }

  FileList list(CodePageOfOption(options.codePage), options.locale);
  SourceRequest sources;
  sources.items = options.items;
  sources.filesFrom = options.filesFrom;
  sources.filesFromEnd = options.nullSeparated ? '\0' : '\n';
  sources.folderPrefix = options.folderPrefix;
  sources.openIndex = PathFromText(options.openIndex);
  GatheredSources gathered = GatherSources(sources, list);
  // Printed before the refusals are looked at, so the notes appear even when the run goes no
  // further.
  for (const SourceNote& note : gathered.notes) PrintSourceNote(note);
  if (!gathered.refusals.empty()) return PrintSourceRefusals(gathered.refusals);
  list.Sort();

  // Comes before the preparation, though the signal is first looked at in DriveRun: one caught
  // while PrepareBatch works is acted on in the first round of that loop.
  CatchInterrupts();
  BatchRequest request;
  // The request holds plain pointers to list and to the opened index. Both are declared before
  // prepared and so outlive the batch; keep that order.
  request.list = &list;
  request.openedIndex = gathered.openedIndex ? &*gathered.openedIndex : nullptr;
  request.outputFolder = PathFromText(options.outputFolder);
  request.settings = settings;
  request.workerCount = options.jobs;
  request.mayReplaceIndex = options.force;
  Preparation prepared = PrepareBatch(request);
  // Must come before prepared.batch is dereferenced.
  if (!prepared.refusals.empty()) return PrintRefusals(prepared.refusals, options.outputFolder);
  Batch& batch = *prepared.batch;
  for (const Notice& notice : batch.notices()) PrintNotice(notice);

  // A status other than 0 means that DriveRun has already cancelled the run and said why, so
  // Commit must not be reached.
  if (const int status = DriveRun(batch.run(), options)) return status;
  const CommitOutcome committed = batch.Commit();
  if (committed.failure) {
    PrintError(*committed.failure);
    std::fprintf(stderr, committed.result == CommitResult::kLeftForNextCommand
                             ? "quor: the run could not be committed or undone; the next command in the folder finishes or "
                               "undoes it\n"
                             : "quor: the run was not committed; the output folder is as it was\n");
    return 1;
  }

  RunOutcome outcome;
  outcome.indexPath = batch.run().IndexPath();
  outcome.entries = batch.run().Results();
  outcome.replaced = gathered.replaced;
  outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime).count();
  for (const Notice& notice : committed.notices) PrintNotice(notice);
  // --json is tested first and so wins over -q and -v: with --json -q the document is still
  // printed.
  if (options.json) {
    PrintRunJson(outcome);
  } else if (!options.quiet) {
    if (options.verbose) PrintRunTable(outcome);
    PrintRunSummary(outcome);
  }
  // The run is committed by now, but a source that was passed over still gives status 1, so that
  // scripts notice it.
  return gathered.allTaken ? 0 : 1;
}

}  // namespace quor::cli
