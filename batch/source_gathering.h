// What the user gave for a run's list (files and folders named, a file naming more, a folder
// prefix, an index to extend) taken into the file list in one call, with everything refused
// or passed over as values. Both front ends take sources through it, so that a source is
// refused or taken alike in the window and in "quor compress".
//
// The rule: a source the user named that cannot be taken, whatever the reason, refuses the
// whole run, so that a run never goes ahead without a file that was asked for. A file found
// inside a named folder was not named: one that cannot be taken is passed over with a note.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "batch/opened_index.h"
#include "list/folder_prefix.h"
#include "list/source_fault.h"

namespace quor {

class FileList;

struct SourceRequest {
  std::vector<std::string> items;  // files and folders named by the user, as given
  std::string filesFrom;           // a file naming more items, one per entry; "-": standard input; empty: none
  char filesFromEnd = '\n';        // ends each entry: '\n' (a carriage return before it is dropped) or '\0'
  std::string folderPrefix;        // as typed; empty: none
  std::filesystem::path openIndex;  // a 05.CMP to read and extend; empty: none
};

enum class SourceRefusalKind {
  kNamedSource,       // problem: a file or folder the user named (or the file named) that cannot be taken
  kFolderPrefix,      // text: the prefix as typed; prefixFault: what is wrong with it
  kFilesFrom,         // problem: the file naming the sources, missing or unreadable
  kIndex,             // problem: the 05.CMP to extend, missing (kMissing) or unreadable or damaged (kUnreadable)
  kEmptyFolder,       // text: a named folder that holds no file, when the run would have nothing to compress
  kEmptyFilesFrom,    // text: the file naming the sources, which names none, likewise
  kNothingToCompress, // nothing that was given can be compressed (every file of the folders given was passed over)
};

struct SourceRefusal {
  SourceRefusalKind kind;
  SourceProblem problem;
  std::string text;
  std::optional<FolderPrefixFault> prefixFault;
};

enum class SourceNoteKind {
  kPassedOver,            // problem: a file found in a named folder that cannot be taken
  kSubfoldersPassedOver,  // text: a named folder; count: its sub-folders, whose files were not taken
  kGivenTwice,            // text: a file given more than once; it is listed once
  kReplaced,              // text: a file; other: the file given before it under the same entry name; entryName
};

struct SourceNote {
  SourceNoteKind kind;
  SourceProblem problem;
  std::string text;
  std::string other;
  std::string entryName;
  std::size_t count = 0;
};

struct GatheredSources {
  std::vector<SourceRefusal> refusals;  // any one keeps the run from starting
  std::vector<SourceNote> notes;        // in the order met
  std::optional<OpenedIndex> openedIndex;  // the index read for SourceRequest::openIndex
  std::size_t replaced = 0;             // files that replaced a file given before them (kReplaced notes)
  bool allTaken = true;                 // no file of a named folder was passed over
};

// Takes the sources of `request` into `list`, whose code page and order they take: first the
// index to extend (its entries replace whatever `list` held), then the files named directly,
// the entries of `request.filesFrom` among them, then the files lying in the named folders. A
// file enters the list by its absolute, normalized path, so that the list's order does not
// depend on how it was typed; refusals and notes name it as it was given. Leaves the list
// unsorted. Reads standard input for "-"; never throws for what it refuses.
GatheredSources GatherSources(const SourceRequest& request, FileList& list);

// The paths in `file` ("-" for standard input), each ended by `end` as SourceRequest says.
// Empty paths are skipped. Throws quor::Error when the file cannot be read.
std::vector<std::string> ReadFilesFrom(const std::string& file, char end);

}  // namespace quor
