// "quor list": the entries of a 05.CMP with their type, chunks, sizes and ratio.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>
#include <system_error>

#include "cli/code_page_option.h"
#include "cli/index_commands.h"
#include "cli/report.h"
#include "cli/standard_output.h"
#include "cli/usage.h"
#include "engine/error.h"
#include "engine/format/byte_order.h"
#include "engine/format/cmp_format.h"
#include "engine/index/index_file.h"
#include "engine/storage/folder_handle.h"
#include "engine/text/entry_path.h"
#include "engine/text/path_text.h"
#include "engine/text/text_case.h"

namespace quor::cli {

namespace {

namespace fs = std::filesystem;

// The sizes the list shows for an entry: what its record says, and its data file beside the index.
EntryRow RowOf(const std::string& name, std::uint16_t typeCode, const std::optional<IndexEntry>& entry,
               const fs::path& folder) {
  EntryRow row{TypeName(typeCode), std::nullopt, std::nullopt, std::nullopt, name};
  if (const std::optional<fs::path> data = EntryPathInside(folder, name)) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(*data, ec);
    if (!ec) row.dataLength = size;
  }
  // The source length is the record's third field. A stored entry has no record: its data
  // file is its source unchanged.
  if (entry && entry->record.size() >= kHeaderPrefixSize) {
    row.chunks = entry->chunkCount;
    row.sourceLength = LoadBE32(entry->record.data() + 8);
  } else if (typeCode == kTypeStored) {
    row.sourceLength = row.dataLength;
  }
  return row;
}

}  // namespace

CLI::App* AddListCommand(CLI::App& app, ListOptions& options) {
  CLI::App* cmd = app.add_subcommand("list", "List the entries of a 05.CMP in directory order, with sizes and ratios");
  cmd->add_option("INDEX", options.index, "The 05.CMP to read, or the output folder that holds it")
      ->required()
      ->check(NotStandardStream("an index cannot be read from standard input; name a 05.CMP or its folder"))
      ->type_name("");
  AddCodePageOption(*cmd, options.codePage);
  cmd->add_flag("-q,--quiet", options.quiet, "No header line above the entries");
  cmd->add_flag("--json", options.json, "Print the entries as JSON");
  return cmd;
}

int RunList(const ListOptions& options) {
  if (RefusePathArgument(options.index, PathArgument::kFileOrFolder)) return 1;
  std::error_code ec;
  // A folder's 05.CMP is reached without following a link; an index named as a file is the
  // user's choice.
  const bool folderGiven = fs::is_directory(PathFromText(options.index), ec);
  const fs::path indexPath =
      folderGiven ? PathFromText(options.index) / kIndexFileName : PathFromText(options.index);
  const fs::path folder = indexPath.parent_path().empty() ? fs::path(".") : indexPath.parent_path();
  const CodePage codePage = CodePageOfOption(options.codePage);

  ReportRecovery(folder);
  if (folderGiven && RefuseFolderWithoutIndex(options.index)) return 1;
  WholeIndex index;
  std::optional<Error> unreadable;  // the index as a whole
  try {
    index = folderGiven ? IndexReader(FolderHandle(folder)).ReadWhole() : IndexReader(indexPath).ReadWhole();
  } catch (const Error& e) {
    unreadable = e;
  }
  std::vector<std::string> problems;
  for (const IndexProblem& p : index.problems) {
    if (!p.entry && !unreadable) unreadable = p.error;
    problems.push_back(p.error.what());
  }
  // A file of another name whose directory does not add up is most likely no index at all (a
  // data file given by mistake): the reader's account of its bytes would only puzzle.
  const bool otherFile = !folderGiven && UpperCase(FileNameOf(PathText(indexPath))) != kIndexFileName;
  if (unreadable && otherFile && unreadable->kind() == ErrorKind::kDamagedIndex) {
    unreadable = Error(ErrorKind::kDamagedIndex, PathText(indexPath),
                       "not a 05.CMP index; give an output folder or the 05.CMP in it");
  }
  // A directory that does not add up (a file that is no index, or one cut short) has no row
  // worth showing, and its entries' problems follow from it: the one line that says so is all.
  if (unreadable) {
    index.directory.clear();
    problems = {unreadable->what()};
  }

  if (options.json) {
    std::printf("{\n  \"index\": %s,\n  \"entries\": [", JsonString(PathText(indexPath)).c_str());
  } else if (!unreadable && !options.quiet) {
    PrintEntryTableHeader();
  }
  for (std::size_t i = 0; i < index.directory.size(); ++i) {
    const DirectoryEntry& d = index.directory[i];
    const EntryRow row = RowOf(DecodeText(d.name, codePage), d.typeCode, index.entries[i], folder);
    if (options.json) {
      std::printf("%s\n    {\"name\": %s, \"typeCode\": %u, \"type\": %s, \"chunks\": %s, \"sourceLength\": %s, "
                  "\"dataLength\": %s}",
                  i ? "," : "", JsonString(row.name).c_str(), d.typeCode, JsonString(row.type).c_str(),
                  JsonNumber(row.chunks).c_str(), JsonNumber(row.sourceLength).c_str(),
                  JsonNumber(row.dataLength).c_str());
    } else {
      PrintEntryRow(row);
    }
  }
  if (options.json) {
    std::printf("%s],\n  \"problems\": [", index.directory.empty() ? "" : "\n  ");
    for (std::size_t i = 0; i < problems.size(); ++i) std::printf("%s%s", i ? ", " : "", JsonString(problems[i]).c_str());
    std::printf("]\n}\n");
  }
  FlushStandardOutput();
  for (const std::string& p : problems) PrintError(p);
  return problems.empty() ? 0 : 1;
}

}  // namespace quor::cli
