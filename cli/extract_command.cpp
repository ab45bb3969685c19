// "quor extract": entries of an output folder decoded back into their original files.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <set>
#include <system_error>

#include "cli/code_page_option.h"
#include "cli/index_commands.h"
#include "cli/interrupt.h"
#include "cli/report.h"
#include "cli/usage.h"
#include "engine/chunk_decoder.h"
#include "engine/cmp_format.h"
#include "engine/entry_path.h"
#include "engine/error.h"
#include "engine/file_io.h"
#include "engine/path_text.h"
#include "engine/temporary_names.h"
#include "engine/text_case.h"
#include "index/index_file.h"

namespace quor::cli {

namespace {

namespace fs = std::filesystem;

// Thrown out of a decode when SIGINT or SIGTERM has arrived.
struct Interrupted {};

// Decodes one entry into `target`, through a part file that never stays behind.
void ExtractEntry(const IndexEntry& entry, const fs::path& dataPath, const fs::path& target) {
  fs::path partial = target;
  partial += kTemporarySuffix;
  try {
    const ChunkDecoder decoder(entry.typeCode, entry.record);
    InputFile data(dataPath);
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    {
      OutputFile file(partial);
      decoder.Decode(data, [&file](std::span<const std::uint8_t> bytes) {
        if (InterruptSignal()) throw Interrupted{};
        file.Write(bytes);
      });
      file.Close();
    }
    fs::rename(partial, target, ec);
    if (ec) throw Error(ErrorKind::kWriteFailed, PathText(target), ec.message());
  } catch (...) {
    std::error_code ignored;
    fs::remove(partial, ignored);
    throw;
  }
}

}  // namespace

CLI::App* AddExtractCommand(CLI::App& app, ExtractOptions& options) {
  CLI::App* cmd = app.add_subcommand("extract", "Decode entries of an output folder back into their original files");
  cmd->add_option("DIR", options.folder, "Output folder holding 05.CMP")
      ->required()
      ->check(CLI::Validator(CLI::ExistingDirectory).description(""))
      ->type_name("");
  cmd->add_option("ENTRY", options.entries, "Entries to extract (all when none is named)")->type_name("");
  cmd->add_option("-o,--output", options.output, "Folder to write the files into, under their entry names")
      ->required()
      ->type_name("DIR");
  AddCodePageOption(*cmd, options.codePage);
  cmd->add_flag("-f,--force", options.force, "Replace files that already exist in the output");
  return cmd;
}

int RunExtract(const ExtractOptions& options) {
  if (const auto unknown = UnknownOptionAmong(options.entries)) return UsageError(*unknown, "extract");
  const fs::path folder = PathFromText(options.folder), output = PathFromText(options.output);
  const CodePage codePage = CodePageOfOption(options.codePage);
  ReportRecovery(folder);
  std::error_code ec;
  if (fs::equivalent(folder, output, ec)) {
    PrintError(options.output, "is the folder being read; its data files would be overwritten");
    return 1;
  }

  WholeIndex index;
  std::optional<IndexReader> reader;
  try {
    reader.emplace(folder / kIndexFileName);
    index = reader->ReadWhole();
  } catch (const Error& e) {
    PrintError(e);
    return 1;
  }
  int status = 0;
  for (const IndexProblem& p : index.problems) {
    PrintError(p.error);
    status = 1;
  }
  std::vector<std::string> names;
  for (const DirectoryEntry& d : index.directory) names.push_back(DecodeText(d.name, codePage));

  // Exactly the named entries, every one of which must be in the index.
  std::set<std::string> wanted;
  for (const std::string& e : options.entries) wanted.insert(UpperCase(e));
  for (const std::string& w : wanted) {
    if (std::find(names.begin(), names.end(), w) == names.end()) {
      PrintError(w, "no such entry in the index; nothing was extracted");
      return 1;
    }
  }

  CatchInterrupts();
  for (std::size_t i = 0; i < index.directory.size(); ++i) {
    if (const int signal = InterruptSignal()) return 128 + signal;
    const std::string& name = names[i];
    if (!wanted.empty() && wanted.count(name) == 0) continue;
    if (!index.entries[i]) continue;  // its record could not be read; said above
    const std::optional<fs::path> source = EntryPathInside(folder, name);
    const std::optional<fs::path> target = EntryPathInside(output, name);
    if (!source || !target) {
      PrintError(name, "entry name leads outside the folder; not extracted");
      status = 1;
      continue;
    }
    if (!options.force && fs::exists(*target, ec)) {
      PrintError(PathText(*target), "already exists; give -f to replace it");
      status = 1;
      continue;
    }
    try {
      ExtractEntry(*index.entries[i], *source, *target);
    } catch (const Interrupted&) {
      PrintError("interrupted; " + name + " was not extracted");
      return 128 + InterruptSignal();
    } catch (const Error& e) {
      PrintError(e.file().empty() ? name + ": " + e.what() : std::string(e.what()));
      status = 1;
    }
  }
  return status;
}

}  // namespace quor::cli
