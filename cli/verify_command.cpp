// "quor verify": every data file of an output folder decoded through its record, and compared
// with its source where one is given.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <map>

#include "cli/code_page_option.h"
#include "cli/index_commands.h"
#include "cli/jobs_option.h"
#include "cli/report.h"
#include "cli/source_messages.h"
#include "cli/usage.h"
#include "engine/error.h"
#include "engine/format/cmp_format.h"
#include "engine/index/index_file.h"
#include "engine/run/output_check.h"
#include "engine/text/path_text.h"
#include "engine/text/text_case.h"
#include "list/dropped_items.h"
#include "list/control_characters.h"
#include "list/entry_name.h"

namespace quor::cli {

namespace {

namespace fs = std::filesystem;

// Checks an output folder against its own index and, on request, against the original files.
// RunVerify first makes the folder fit to read, then MatchSources pairs source files with entry
// names, and CheckOutputFolder takes those pairs in byEntry and does the decoding and comparing. A
// source that pairs with no single entry does not stop the check; it becomes a problem that counts
// toward the exit status like those found in the data. Problems go to stderr in every mode, while
// the summary, the "ok" lines or the JSON document go to stdout.
struct MatchedSources {
  std::map<std::string, fs::path> byEntry;
  std::vector<std::string> problems;  // "FILE: reason" for sources missing or matching no one entry
};

// Maps the index's entry names to source files: by the entry name the file gets without a
// folder prefix, or else by its file name when exactly one entry has it.
MatchedSources MatchSources(const std::vector<std::string>& items, const fs::path& indexPath, CodePage codePage) {
  std::vector<std::string> names;
  IndexReader reader(indexPath);
  // Entry names are bytes in the index. They are decoded with the chosen code page so that they
  // compare with names made from paths; a wrong code page can make a source with letters beyond
  // ASCII miss its entry.
  for (const DirectoryEntry& d : reader.ReadIndexDirectory().entries) names.push_back(DecodeText(d.name, codePage));

  MatchedSources matched;
  const DroppedFiles dropped = ExpandDroppedItems(items);
  for (const std::string& missing : dropped.skipped) matched.problems.push_back(missing + ": no such file or folder");
  for (const RefusedItem& refused : dropped.refused) matched.problems.push_back(refused.problem.path + ": " + SourceProblemWords(refused.problem));
  for (const std::string& file : dropped.files) {
    const std::string entry = MakeEntryName(file);
    // An exact match wins before file names are looked at, so a file whose full entry name exists
    // is never called ambiguous because another folder holds the same file name.
    if (std::find(names.begin(), names.end(), entry) != names.end()) {
      matched.byEntry[entry] = PathFromText(file);
      continue;
    }
    const std::string fileName = UpperCase(FileNameOf(file));
    std::vector<std::string> sameName;
    for (const std::string& n : names) {
      // Just the source's name was put in upper case, so the entry's file name has to be in that
      // form already. A source x.bmp pairs with an entry in a folder if its file name is X.BMP and
      // no other entry has that one.
      if (FileNameOf(n) == fileName) sameName.push_back(n);
    }
    if (sameName.size() == 1) {
      matched.byEntry[sameName[0]] = PathFromText(file);
    } else {
      // Guessing among several entries could compare the file with the wrong data and report a
      // false difference, so it is left unpaired.
      matched.problems.push_back(file + (sameName.empty() ? ": matches no entry of the index"
                                                          : ": matches several entries of the index"));
    }
  }
  return matched;
}

// {"folder": ..., "entries": [{"name": ..., "ok": true} or {"name": ..., "ok": false,
// "problems": [...]}], "compared": n, "problems": [what concerns no one entry], "ok": bool}
void PrintJson(const fs::path& folder, const CheckResult& result, const std::vector<std::string>& otherProblems) {
  std::printf("{\n  \"folder\": %s,\n  \"entries\": [", JsonString(PathText(folder)).c_str());
  for (std::size_t i = 0; i < result.entryNames.size(); ++i) {
    const std::string& name = result.entryNames[i];
    std::string problems;
    // Gathers the messages of this entry as finished JSON strings; an empty result means the entry
    // is ok and gets no "problems" member.
    for (const CheckProblem& p : result.problems) {
      if (p.entry == name) problems += (problems.empty() ? "" : ", ") + JsonString(p.message);
    }
    std::printf("%s\n    {\"name\": %s, \"ok\": %s%s}", i ? "," : "", JsonString(name).c_str(),
                problems.empty() ? "true" : "false", problems.empty() ? "" : (", \"problems\": [" + problems + "]").c_str());
  }
  // The line break before the bracket is left out when there are no entries, so that an empty list
  // prints as [].
  std::printf("%s],\n  \"compared\": %zu,\n  \"problems\": [", result.entryNames.empty() ? "" : "\n  ",
              result.entriesCompared);
  for (std::size_t i = 0; i < otherProblems.size(); ++i) {
    std::printf("%s%s", i ? ", " : "", JsonString(otherProblems[i]).c_str());
  }
  // Looks at all results, not just the general problems printed above, so one bad entry makes the
  // whole document false.
  const bool ok = result.problems.empty() && otherProblems.empty();
  std::printf("],\n  \"ok\": %s\n}\n", ok ? "true" : "false");
}

}  // namespace

// The options are bound by reference and filled in during the parse, so the object must outlive
// it.
CLI::App* AddVerifyCommand(CLI::App& app, VerifyOptions& options) {
  CLI::App* cmd = app.add_subcommand("verify", "Check a 05.CMP and every data file it lists, and compare with sources");
  cmd->add_option("DIR", options.folder, "Output folder holding 05.CMP")
      ->required()
      ->check(NotStandardStream("an output folder cannot be read from standard input; name the folder"))
      ->type_name("");
  cmd->add_option("-s,--source", options.sources, "Source files, or folders of them, to compare the entries with")
      ->check(NotStandardStream("sources cannot be compared from standard input; name the files"))
      ->type_name("PATH");
  AddCodePageOption(*cmd, options.codePage);
  AddJobsOption(*cmd, options.jobs, "decoded", "one per processor");
  CLI::Option* quiet = cmd->add_flag("-q,--quiet", options.quiet, "Print problems only");
  // Quiet and verbose together are a usage error, which spares RunVerify from having to rank them.
  cmd->add_flag("-v,--verbose", options.verbose, "Print every entry found sound, \"ENTRY: ok\"")->excludes(quiet);
  cmd->add_flag("--json", options.json, "Print every entry, ok or with its problems, as JSON");
  return cmd;
}

int RunVerify(const VerifyOptions& options) {
  if (RefusePathArgument(options.folder, PathArgument::kFolder)) return 1;
  const fs::path folder = PathFromText(options.folder);
  const CodePage codePage = CodePageOfOption(options.codePage);
  // An interrupted run may have left the folder without its index, so the repair comes before the
  // test for one. It comes after the path test, which has made sure that there is a folder to
  // repair.
  ReportRecovery(folder);
  if (RefuseFolderWithoutIndex(options.folder)) return 1;
  MatchedSources sources;
  if (!options.sources.empty()) {
    try {
      // Opens the index itself to get the names, so an unreadable index already ends the command
      // here when sources are given.
      sources = MatchSources(options.sources, folder / kIndexFileName, codePage);
    } catch (const Error& e) {
      PrintError(e);
      return 1;
    }
  }
  const CheckResult result = CheckOutputFolder(folder, codePage, sources.byEntry, options.jobs);
  std::vector<std::string> otherProblems = sources.problems;
  for (const CheckProblem& p : result.problems) {
    // A problem with an empty entry name belongs to the folder as a whole. It has no place under
    // "entries" in the JSON, so it joins the source problems in the general list.
    if (p.entry.empty()) otherProblems.push_back(p.message);
  }
  for (const std::string& p : sources.problems) PrintError(p);
  for (const CheckProblem& p : result.problems) PrintError(p.message);
  // JSON comes first, so --json prints its document even together with --quiet.
  if (options.json) {
    PrintJson(folder, result, otherProblems);
  } else if (!options.quiet) {
    if (options.verbose) {
      for (const std::string& name : result.entryNames) {
        // Entries with a problem are left out here, as their messages have already gone to stderr.
        const bool sound = std::none_of(result.problems.begin(), result.problems.end(),
                                        [&name](const CheckProblem& p) { return p.entry == name; });
        if (sound) std::printf("%s: ok\n", EscapeControlCharacters(name).c_str());
      }
    }
    // Every problem the exit status counts, those of matching the sources included.
    const std::size_t problems = result.problems.size() + sources.problems.size();
    std::printf("%zu entries checked, %zu compared with their sources: %s\n", result.entryNames.size(),
                result.entriesCompared, problems == 0 ? "no problems" : (std::to_string(problems) + " problem(s)").c_str());
  }
  // Two faulty data files and one unmatched source count as 3 problems above and give status 1,
  // the same as a single one would.
  return result.problems.empty() && sources.problems.empty() ? 0 : 1;
}

}  // namespace quor::cli
