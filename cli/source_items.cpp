// The sources of "quor compress".
#include "cli/source_items.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>

#include "cli/report.h"
#include "engine/error.h"
#include "engine/storage/file_io.h"
#include "engine/text/path_text.h"
#include "list/dropped_items.h"
#include "list/file_list.h"

namespace quor::cli {

namespace {

namespace fs = std::filesystem;

// Collects the files to compress and enters them in the file list, sorting what cannot be taken
// into two groups. An unreadable item the user named becomes a refusal in the result, for the
// caller to act on; one found inside a given folder is reported at once and clears allTaken.
// AddSources works on absolute paths, so in /work both "b.txt" and "./a/../b.txt" become
// "/work/b.txt", and it keeps the typed form for messages. The path is normalized as text, without
// asking the disk; if no absolute path can be made, the typed text serves.
std::string AbsolutePath(const std::string& typed) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(PathFromText(typed), ec);
  return ec ? typed : PathText(absolute.lexically_normal());
}

}  // namespace

std::vector<std::string> ReadFilesFrom(const std::string& file, char end) {
  std::ifstream opened;
  if (file != "-") {
    opened.open(PathFromText(file), std::ios::binary);
    if (!opened) throw Error(ErrorKind::kOpenFailed, file, LastSystemError());
  }
  std::istream& in = file == "-" ? std::cin : opened;
  std::vector<std::string> paths;
  for (std::string line; std::getline(in, line, end);) {
    // The file is read in binary, so a CR LF line still carries its CR here. It goes before the
    // empty test, so that a line of nothing but a CR is skipped too. With NUL as the end, a CR
    // stays part of the path.
    if (end == '\n' && !line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) paths.push_back(line);
  }
  // Reaching the end of the input also stops the loop but does not set bad(); that takes a real
  // read error.
  if (in.bad()) throw Error(ErrorKind::kReadFailed, file, LastSystemError());
  return paths;
}

AddedSources AddSources(const std::vector<std::string>& items, const std::string& prefix, FileList& list) {
  AddedSources added;
  const DroppedFiles dropped = ExpandDroppedItems(items);
  for (const std::string& missing : dropped.skipped) {
    added.refusals.push_back({RefusalKind::kSourceUnreadable, PathFromText(missing), {}, {}, "no such file or folder"});
  }
  for (const RefusedItem& refused : dropped.refused) {
    if (refused.named) {
      added.refusals.push_back({RefusalKind::kSourceUnreadable, PathFromText(refused.path), {}, {}, refused.reason});
    } else {
      PrintError(refused.path, refused.reason + "; not added");
      added.allTaken = false;
    }
  }
  for (const PassedOverSubfolders& s : dropped.subfolders) {
    PrintError("note: " + s.folder + ": " + std::to_string(s.count) + " sub-folders not added; name them to add their files");
  }
  std::map<std::string, std::string> typedAs;  // absolute path -> as the user typed it
  for (const std::string& typed : dropped.files) {
    const std::string path = AbsolutePath(typed);
    // emplace keeps the first spelling when the same file comes again in another form.
    typedAs.emplace(path, typed);
    AddDetails details;
    switch (list.AddFile(path, prefix, &details)) {
      case AddOutcome::kAdded:
        break;
      case AddOutcome::kReplaced:
        // Replacing a carried-over entry is what extending an index is for; replacing a file
        // given in the same run is worth a word.
        if (!details.replacedSource.empty()) {
          // A replacement is counted and reported but leaves allTaken as it is: the later file did
          // enter the list.
          ++added.replaced;
          PrintError(typed + " replaces " + typedAs[details.replacedSource] + " as entry " + details.entryName);
        }
        break;
      case AddOutcome::kForbiddenName:
        PrintError(typed, "forbidden file name; not added");
        added.allTaken = false;
        break;
      case AddOutcome::kAlreadyAdded:
        PrintError("note: " + typed + ": given more than once; listed once");
        break;
      case AddOutcome::kUnusableName:
        PrintError(typed, details.problem + "; not added");
        added.allTaken = false;
        break;
    }
  }
  return added;
}

}  // namespace quor::cli
