// "quor list", "quor verify" and "quor extract".
#include "cli/index_commands.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "cli/report.h"
#include "engine/batch_run.h"
#include "engine/byte_order.h"
#include "engine/chunk_decoder.h"
#include "engine/cmp_format.h"
#include "engine/entry_path.h"
#include "engine/error.h"
#include "engine/file_io.h"
#include "engine/output_check.h"
#include "engine/text_case.h"
#include "index/index_file.h"
#include "list/dropped_items.h"
#include "list/entry_name.h"

namespace quor::cli {

namespace {

namespace fs = std::filesystem;

// Defines the list, verify and extract commands over an output folder and its index. Each has an
// Add function that binds the command line to an options struct, which a Run function then reads
// to produce the exit status. List and extract walk the index directory and fetch one record at a
// time by its position; verify leaves the checking to CheckOutputFolder, first pairing any given
// sources with entries. A problem with a single entry or source is reported and turns the status
// to 1, while the rest is still worked through.
std::string TypeName(std::uint16_t code) {
  switch (code) {
    case kTypeStored: return "stored";
    case kType1: return "1.0";
    case kType2: return "2.0";
    case kType2X: return "2.X";
    case kType2XBmp: return "2.X BMP";
    case kType2XIdx: return "2.X IDX";
    default: return "unknown";
  }
}

// Maps the index's entry names to source files: by the entry name the file gets without a
// folder prefix, or else by its file name when exactly one entry has it.
std::map<std::string, fs::path> MatchSources(const std::vector<std::string>& items, const fs::path& indexPath,
                                             bool& allFound) {
  // A name listed twice in the directory stays twice here, so the file name search below counts it
  // as two matches.
  std::vector<std::string> names;
  IndexReader reader(indexPath);
  for (const DirectoryEntry& d : reader.ReadIndexDirectory().entries) names.push_back(d.name);

  const DroppedFiles dropped = ExpandDroppedItems(items);
  for (const std::string& missing : dropped.skipped) PrintError(missing, "no such file or folder");
  for (const RefusedItem& refused : dropped.refused) PrintError(refused.path, refused.reason);
  // Overwrites whatever the caller passed in; the loop below can only turn it to false.
  allFound = dropped.skipped.empty() && dropped.refused.empty();
  std::map<std::string, fs::path> sources;
  for (const std::string& file : dropped.files) {
    const std::string entry = MakeEntryName(file);
    // The full entry name is tried first, so a file whose name occurs in several folders of the
    // index still finds its own entry.
    if (std::find(names.begin(), names.end(), entry) != names.end()) {
      // Two files that lead to the same entry leave one pair: the later one replaces the earlier.
      sources[entry] = file;
      continue;
    }
    const std::string fileName = UpperCase(FileNameOf(file));
    std::vector<std::string> sameName;
    for (const std::string& n : names) {
      if (FileNameOf(n) == fileName) sameName.push_back(n);
    }
    // With X.BMP under two folders of the index, sameName holds 2 names and the file is reported
    // rather than compared with a guess.
    if (sameName.size() == 1) {
      sources[sameName[0]] = file;
    } else {
      PrintError(file, sameName.empty() ? "matches no entry of the index" : "matches several entries of the index");
      allFound = false;
    }
  }
  return sources;
}

}  // namespace

// The parser keeps references to the fields of `options`, so the struct must outlive the parsing.
// The same holds for the other two commands.
CLI::App* AddListCommand(CLI::App& app, ListOptions& options) {
  CLI::App* cmd = app.add_subcommand("list", "List the entries of a 05.CMP in directory order");
  cmd->add_option("INDEX", options.index, "The 05.CMP to read")->required();
  cmd->add_flag("--json", options.json, "Print the entries as JSON");
  return cmd;
}

int RunList(const ListOptions& options) {
  // Optional, so that the reader can be built inside the try block and still be used after it.
  std::optional<IndexReader> reader;
  try {
    reader.emplace(options.index);
  } catch (const Error& e) {
    PrintError(e);
    return 1;
  }
  const DirectoryListing listing = reader->ReadIndexDirectory();
  std::vector<std::string> problems;
  if (options.json) std::printf("{\n  \"index\": %s,\n  \"entries\": [", JsonString(options.index).c_str());
  else std::printf("%-8s %8s %12s  %s\n", "TYPE", "CHUNKS", "BYTES", "ENTRY");

  for (std::size_t i = 0; i < listing.entries.size(); ++i) {
    const DirectoryEntry& d = listing.entries[i];
    std::optional<IndexEntry> entry;
    try {
      entry = reader->ReadIndexEntry(d.position);
    } catch (const Error& e) {
      // An unreadable record costs only its own details: the row is still printed from the
      // directory, with the chunks and length left open.
      problems.push_back(e.what());
    }
    // The source length is the record's third field; stored entries have no record.
    const bool hasRecord = entry && entry->record.size() >= kHeaderPrefixSize;
    // -1 stands for not known and is printed as null in JSON and as a dash in the table. The type
    // is wide enough to hold any 32-bit length beside it.
    const long long chunks = hasRecord ? static_cast<long long>(entry->chunkCount) : -1;
    // Big-endian at offset 8, after two 4-byte fields: the bytes 00 01 00 00 give 65536. The size
    // test above keeps this read inside the record.
    const long long bytes = hasRecord ? static_cast<long long>(LoadBE32(entry->record.data() + 8)) : -1;
    if (options.json) {
      std::printf("%s\n    {\"name\": %s, \"typeCode\": %u, \"type\": \"%s\", \"chunks\": %s, \"sourceLength\": %s}",
                  i ? "," : "", JsonString(d.name).c_str(), d.typeCode, TypeName(d.typeCode).c_str(),
                  chunks < 0 ? "null" : std::to_string(chunks).c_str(), bytes < 0 ? "null" : std::to_string(bytes).c_str());
    } else {
      std::printf("%-8s %8s %12s  %s\n", TypeName(d.typeCode).c_str(), chunks < 0 ? "-" : std::to_string(chunks).c_str(),
                  bytes < 0 ? "-" : std::to_string(bytes).c_str(), d.name.c_str());
    }
  }
  if (listing.damage) problems.push_back(listing.damage->what());
  if (options.json) {
    // Without entries the bracket closes on the same line, giving an empty [].
    std::printf("%s],\n  \"problems\": [", listing.entries.empty() ? "" : "\n  ");
    for (std::size_t i = 0; i < problems.size(); ++i) std::printf("%s%s", i ? ", " : "", JsonString(problems[i]).c_str());
    std::printf("]\n}\n");
  }
  // Puts the buffered listing out before the messages, so that the two do not mix when they share
  // a terminal.
  std::fflush(stdout);
  for (const std::string& p : problems) PrintError(p);
  return problems.empty() ? 0 : 1;
}

CLI::App* AddVerifyCommand(CLI::App& app, VerifyOptions& options) {
  CLI::App* cmd = app.add_subcommand("verify", "Check a 05.CMP and every data file it lists, and compare with sources");
  cmd->add_option("DIR", options.folder, "Output folder holding 05.CMP")->required()->check(CLI::ExistingDirectory);
  cmd->add_option("-s,--source", options.sources, "Source files, or folders of them, to compare the entries with");
  cmd->add_flag("-q,--quiet", options.quiet, "Print problems only");
  return cmd;
}

int RunVerify(const VerifyOptions& options) {
  const fs::path folder = options.folder;
  // Stays true when no sources are given, so that the status then rests on the folder check alone.
  bool allFound = true;
  std::map<std::string, fs::path> sources;
  if (!options.sources.empty()) {
    try {
      sources = MatchSources(options.sources, folder / kIndexFileName, allFound);
    } catch (const Error& e) {
      PrintError(e);
      return 1;
    }
  }
  // Runs even if some sources found no entry; those that did are still compared.
  const CheckResult result = CheckOutputFolder(folder, sources);
  for (const CheckProblem& p : result.problems) PrintError(p.message);
  if (!options.quiet) {
    std::printf("%zu entries checked, %zu compared with their sources: %s\n", result.entries, result.entriesCompared,
                result.problems.empty() ? "no problems" : (std::to_string(result.problems.size()) + " problem(s)").c_str());
  }
  // A source without an entry fails the command even when the folder itself shows no problems.
  return result.problems.empty() && allFound ? 0 : 1;
}

CLI::App* AddExtractCommand(CLI::App& app, ExtractOptions& options) {
  CLI::App* cmd = app.add_subcommand("extract", "Decode entries of an output folder back into their original files");
  cmd->add_option("DIR", options.folder, "Output folder holding 05.CMP")->required()->check(CLI::ExistingDirectory);
  cmd->add_option("ENTRY", options.entries, "Entries to extract (all when none is named)");
  cmd->add_option("-o,--output", options.output, "Folder to write the files into, under their entry names")->required();
  cmd->add_flag("-f,--force", options.force, "Replace files that already exist in the output");
  return cmd;
}

int RunExtract(const ExtractOptions& options) {
  const fs::path folder = options.folder, output = options.output;
  std::error_code ec;
  // Compares the folders themselves, not their spelling, so a link or a relative path to the same
  // one is caught. An output folder that does not exist yet gives false with `ec` set, and the run
  // goes on.
  if (fs::equivalent(folder, output, ec)) {
    PrintError(options.output, "is the folder being read; its data files would be overwritten");
    return 1;
  }
  std::set<std::string> wanted;
  for (const std::string& e : options.entries) wanted.insert(UpperCase(e));

  int status = 0;
  try {
    IndexReader reader(folder / kIndexFileName);
    const DirectoryListing listing = reader.ReadIndexDirectory();
    // Damage in the directory does not stop the run: the entries that were listed are still
    // extracted, but the status is 1.
    if (listing.damage) {
      PrintError(*listing.damage);
      status = 1;
    }
    for (const DirectoryEntry& d : listing.entries) {
      if (!wanted.empty() && wanted.erase(d.name) == 0) continue;
      const std::optional<fs::path> source = EntryPathInside(folder, d.name);
      const std::optional<fs::path> target = EntryPathInside(output, d.name);
      // The name comes from the index, so it must resolve inside both folders before anything is
      // read or written under it.
      if (!source || !target) {
        PrintError(d.name, "entry name leads outside the folder; not extracted");
        status = 1;
        continue;
      }
      if (!options.force && fs::exists(*target, ec)) {
        PrintError(target->string(), "already exists; give -f to replace it");
        status = 1;
        continue;
      }
      fs::path partial = *target;
      // Appends to the file name itself, so the partial file lies beside its target and the rename
      // stays within one folder.
      partial += kTemporarySuffix;
      try {
        const IndexEntry entry = reader.ReadIndexEntry(d.position);
        const ChunkDecoder decoder(entry.typeCode, entry.record);
        InputFile data(*source);
        fs::create_directories(target->parent_path(), ec);
        {
          OutputFile file(partial);
          decoder.Decode(data, [&file](std::span<const std::uint8_t> bytes) { file.Write(bytes); });
          // Closed before the rename, within a block that also ends the object: Windows may refuse
          // to rename a file that is still open.
          file.Close();
        }
        // The target's name appears only once the whole entry is decoded; with -f, an older file
        // stays until then.
        fs::rename(partial, *target, ec);
        if (ec) throw Error(ErrorKind::kWriteFailed, target->string(), ec.message());
      } catch (const Error& e) {
        // The output file's object is already gone when control gets here, so the partial file is
        // no longer held open.
        fs::remove(partial, ec);
        // An error that names no file gets the entry name in front, to show which entry failed.
        PrintError(e.file().empty() ? d.name + ": " + e.what() : std::string(e.what()));
        status = 1;
      }
    }
  } catch (const Error& e) {
    PrintError(e);
    return 1;
  }
  // Names found in the directory were erased in the loop, so what remains matched no entry.
  for (const std::string& missing : wanted) {
    PrintError(missing, "no such entry in the index");
    status = 1;
  }
  return status;
}

}  // namespace quor::cli
