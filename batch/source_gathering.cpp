// The sources of a run, taken into the file list.
#include "batch/source_gathering.h"

#include <fstream>
#include <iostream>
#include <map>
#include <system_error>
#include <utility>

#include "engine/error.h"
#include "engine/storage/file_io.h"
#include "engine/text/path_text.h"
#include "engine/text/text_case.h"
#include "list/dropped_items.h"
#include "list/file_list.h"

namespace quor {

namespace {

namespace fs = std::filesystem;

// Makes one spelling of a path by text alone: "a/../b.bmp" and "b.bmp" come out the same, but
// links are not resolved. Where the system gives no absolute path, the text as given serves
// instead.
std::string AbsolutePath(const std::string& given) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(PathFromText(given), ec);
  return ec ? given : PathText(absolute.lexically_normal());
}

// True only when the system says that nothing is there. A path it cannot examine for another
// reason counts as present, so that the attempt to open it yields the system's own reason.
bool IsMissing(const std::string& path) {
  std::error_code ec;
  return fs::status(PathFromText(path), ec).type() == fs::file_type::not_found;
}

SourceProblem Problem(SourceFault fault, std::string path, std::string systemReason = {}) {
  return {fault, std::move(path), 0, kDefaultCodePage, std::move(systemReason)};
}

// Reads the index to extend into `gathered` and lists its entries; false when it is refused.
bool OpenIndex(const fs::path& index, FileList& list, GatheredSources& gathered) {
  const std::string given = PathText(index);
  if (IsMissing(given)) {
    gathered.refusals.push_back({SourceRefusalKind::kIndex, Problem(SourceFault::kMissing, given), {}, {}});
    return false;
  }
  try {
    gathered.openedIndex = ReadOpenedIndex(index, list.codePage());
  } catch (const Error& e) {
    gathered.refusals.push_back({SourceRefusalKind::kIndex, Problem(SourceFault::kUnreadable, given, e.reason()), {}, {}});
    return false;
  }
  // Listing empties the list first, so it waits until the whole index has been read; a refused
  // index leaves the list as it was.
  ListOpenedIndex(*gathered.openedIndex, list);
  return true;
}

// The entries of the file naming the sources; nullopt when it is refused.
std::optional<std::vector<std::string>> ListedItems(const SourceRequest& request, GatheredSources& gathered) {
  // "-" stands for standard input, which has no path to look up.
  if (request.filesFrom != "-" && IsMissing(request.filesFrom)) {
    gathered.refusals.push_back({SourceRefusalKind::kFilesFrom, Problem(SourceFault::kMissing, request.filesFrom), {}, {}});
    return std::nullopt;
  }
  try {
    return ReadFilesFrom(request.filesFrom, request.filesFromEnd);
  } catch (const Error& e) {
    gathered.refusals.push_back(
        {SourceRefusalKind::kFilesFrom, Problem(SourceFault::kUnreadable, request.filesFrom, e.reason()), {}, {}});
    return std::nullopt;
  }
}

// Says what was refused or passed over of a file that `list` did not take. `named`: the user
// named it, and it refuses the run.
void TakeNoteOfOutcome(AddOutcome outcome, const AddDetails& details, const std::string& given, bool named,
                       const std::map<std::string, std::string>& givenAs, GatheredSources& gathered) {
  // Set by the outcomes that leave the file out; the others return from within the switch and
  // never reach the code that dereferences it.
  std::optional<SourceProblem> problem;
  switch (outcome) {
    case AddOutcome::kAdded:
      return;
    case AddOutcome::kReplaced:
      // Replacing a carried-over entry is what extending an index is for; replacing a file
      // given in the same run is worth a word.
      if (!details.replacedSource.empty()) {
        ++gathered.replaced;
        // The list knows the replaced file by its absolute path, and the note should show it as
        // typed. A file that was in the list before this call has no such spelling, so its listed
        // path is shown.
        const auto before = givenAs.find(details.replacedSource);
        gathered.notes.push_back({SourceNoteKind::kReplaced, {}, given,
                                  before == givenAs.end() ? details.replacedSource : before->second, details.entryName});
      }
      return;
    case AddOutcome::kAlreadyAdded:
      gathered.notes.push_back({SourceNoteKind::kGivenTwice, {}, given, {}, {}});
      return;
    case AddOutcome::kForbiddenName:
      problem = Problem(SourceFault::kForbiddenName, given);
      break;
    case AddOutcome::kUnusableName:
      problem = details.problem;
      // The list was handed the absolute path; the message goes back to the user's spelling.
      problem->path = given;
      break;
  }
  if (named) {
    gathered.refusals.push_back({SourceRefusalKind::kNamedSource, std::move(*problem), {}, {}});
  } else {
    gathered.notes.push_back({SourceNoteKind::kPassedOver, std::move(*problem), {}, {}, {}});
    gathered.allTaken = false;
  }
}

// Refuses the run for want of anything to compress, naming what was given empty.
void RefuseNothingToCompress(const SourceRequest& request, bool filesFromEmpty, const DroppedFiles& dropped,
                             GatheredSources& gathered) {
  // The general refusal is added only if the count has not grown, that is, when neither an empty
  // folder nor an empty list file explains the lack.
  const std::size_t before = gathered.refusals.size();
  for (const std::string& folder : dropped.foldersWithoutFiles) {
    gathered.refusals.push_back({SourceRefusalKind::kEmptyFolder, {}, folder, {}});
  }
  if (filesFromEmpty) gathered.refusals.push_back({SourceRefusalKind::kEmptyFilesFrom, {}, request.filesFrom, {}});
  if (gathered.refusals.size() == before) gathered.refusals.push_back({SourceRefusalKind::kNothingToCompress, {}, {}, {}});
}

}  // namespace

std::vector<std::string> ReadFilesFrom(const std::string& file, char end) {
  std::ifstream opened;
  if (file != "-") {
    // Binary mode keeps the bytes as they are on every platform, which is why the carriage return
    // is dropped by hand below.
    opened.open(PathFromText(file), std::ios::binary);
    if (!opened) throw SystemFailure(ErrorKind::kOpenFailed, file);
  }
  std::istream& in = file == "-" ? std::cin : opened;
  std::vector<std::string> paths;
  // A last entry without its end mark is still returned. With '\n', "a.bmp\r\n\r\nb.bmp" gives
  // a.bmp and b.bmp, the middle line being empty once its carriage return is gone; with '\0', a
  // carriage return stays part of the name.
  for (std::string line; std::getline(in, line, end);) {
    if (end == '\n' && !line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) paths.push_back(line);
  }
  // Reaching the end sets only the eof and fail bits; the bad bit means that reading broke off,
  // and a partial list must not pass for a whole one.
  if (in.bad()) throw SystemFailure(ErrorKind::kReadFailed, file);
  return paths;
}

// A bad prefix, index or list file ends the gathering at once, since what follows depends on it.
// From the expansion of the items on, refusals pile up instead, so that one call names every
// source at fault. A refused run may leave entries in the list.
GatheredSources GatherSources(const SourceRequest& request, FileList& list) {
  GatheredSources gathered;
  // A prefix that cannot be used is a mistake in what was typed: said before anything is read.
  const std::string prefix = NormalizeFolderPrefix(request.folderPrefix);
  if (auto fault = FindFolderPrefixFault(prefix, list.codePage())) {
    gathered.refusals.push_back({SourceRefusalKind::kFolderPrefix, {}, request.folderPrefix, std::move(fault)});
    return gathered;
  }
  // Must come before any file is added: listing the index clears the list, and a new file can take
  // a carried-over entry's place only once that entry is there.
  if (!request.openIndex.empty() && !OpenIndex(request.openIndex, list, gathered)) return gathered;

  std::vector<std::string> items = request.items;
  bool filesFromEmpty = false;
  if (!request.filesFrom.empty()) {
    const std::optional<std::vector<std::string>> listed = ListedItems(request, gathered);
    if (!listed) return gathered;
    filesFromEmpty = listed->empty();
    // Listed entries join the typed ones before the expansion, so they count as named by the user
    // too.
    items.insert(items.end(), listed->begin(), listed->end());
  }

  const DroppedFiles dropped = ExpandDroppedItems(items);
  for (const std::string& missing : dropped.skipped) {
    gathered.refusals.push_back({SourceRefusalKind::kNamedSource, Problem(SourceFault::kMissing, missing), {}, {}});
  }
  for (const RefusedItem& refused : dropped.refused) {
    if (refused.named) {
      gathered.refusals.push_back({SourceRefusalKind::kNamedSource, refused.problem, {}, {}});
    } else {
      gathered.notes.push_back({SourceNoteKind::kPassedOver, refused.problem, {}, {}, {}});
      gathered.allTaken = false;
    }
  }
  for (const PassedOverSubfolders& s : dropped.subfolders) {
    gathered.notes.push_back({SourceNoteKind::kSubfoldersPassedOver, {}, s.folder, {}, {}, s.count});
  }
  std::map<std::string, std::string> givenAs;  // absolute path -> as given
  for (std::size_t i = 0; i < dropped.files.size(); ++i) {
    const std::string& given = dropped.files[i];
    const std::string path = AbsolutePath(given);
    // The first spelling of a path stays, and it is recorded before the file is added, so a later
    // file that replaces this one can look it up.
    givenAs.emplace(path, given);
    AddDetails details;
    const AddOutcome outcome = list.AddFile(path, prefix, &details);
    // The directly named files lead the expanded ones, so the index tells them apart: with
    // directCount 2 and five files, 0 and 1 refuse the run when they cannot be taken, while 2 to 4
    // are passed over.
    TakeNoteOfOutcome(outcome, details, given, i < dropped.directCount, givenAs, gathered);
  }
  // Carried-over entries alone are nothing to compress. With a refusal already there, the lack of
  // files is left unsaid, as it may only follow from that refusal.
  if (gathered.refusals.empty() && !list.HasNewFile()) RefuseNothingToCompress(request, filesFromEmpty, dropped, gathered);
  return gathered;
}

}  // namespace quor
