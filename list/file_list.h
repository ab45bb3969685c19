// The file list: the entries of the next run, in the order 05.CMP will list them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/code_page.h"
#include "list/collation.h"

namespace quor {

// File names that can never be entries: the unit's start screen and the index itself.
inline constexpr std::string_view kForbiddenFileNames[] = {"LOADING.KWI", "05.CMP"};

struct ListEntry {
  std::string entryName;
  std::string sourcePath;                          // a new file; empty for a carried-over entry
  std::optional<std::uint64_t> directoryPosition;  // a carried-over entry of the opened index
  std::string text;                                // what the list shows (UTF-8), and what it sorts by
  // A new file that took the place of another new file of the same entry name: that file's
  // source path. Replacing a carried-over entry is what extending an index is for, and leaves
  // this empty.
  std::string replacedSource;

  bool IsNewFile() const { return !directoryPosition.has_value(); }
};

enum class AddOutcome {
  kAdded,
  kReplaced,       // an entry of the same name (a carried-over one included) now names this file
  kForbiddenName,  // LOADING.KWI or 05.CMP
  kAlreadyAdded,   // the same source path is in the list already
  kUnusableName,   // a file name no entry can carry (see FileNameProblem)
};

// What AddFile found besides its outcome.
struct AddDetails {
  std::string entryName;       // the entry name the file has in the list (kAdded, kReplaced)
  std::string replacedSource;  // kReplaced: the source path of the new file it replaced; empty
                               // when it replaced a carried-over entry
  std::string problem;         // kUnusableName: why
};

class FileList {
 public:
  // A list for an index that holds its entry names in `codePage`, sorted in the order of
  // `locale`, or of the code page's locale (LocaleOfCodePage) when none is given. Throws
  // quor::Error for a locale the collation library does not know.
  explicit FileList(CodePage codePage = kDefaultCodePage, std::string_view locale = {})
      : codePage_(codePage), collation_(locale.empty() ? LocaleOfCodePage(codePage) : locale) {}

  // Adds the file at `path` (kept exactly as given) under its entry name, with `folderPrefix`
  // in place of the IDX/ and BMP/ folders when it is not empty. `details`, when given, is
  // filled in.
  AddOutcome AddFile(std::string_view path, std::string_view folderPrefix = {}, AddDetails* details = nullptr);
  // Adds an entry of an opened index.
  void AddCarriedOver(std::string_view entryName, std::uint64_t directoryPosition);
  // Sorts the list in the order the entries will have in 05.CMP (see CompareNodeTexts).
  void Sort();

  // Removes the entry at `index`; Undo can bring it back.
  void Delete(std::size_t index);
  // Puts the entry deleted last back at the end of the list (sort afterwards) and gives its
  // index; nullopt when there is nothing to undo. Entries come back most recent first.
  std::optional<std::size_t> Undo();
  bool CanUndo() const { return !deleted_.empty(); }

  // Empties the list and forgets its deletions.
  void Clear();

  const std::vector<ListEntry>& entries() const { return entries_; }
  bool HasNewFile() const;
  CodePage codePage() const { return codePage_; }

 private:
  // Deletions that an added file has made void: an entry of the same name, or a new file with
  // the same source, would otherwise stand in the list twice once it came back.
  void ForgetDeletionsClashingWith(const ListEntry& added);

  CodePage codePage_;
  Collation collation_;
  std::vector<ListEntry> entries_;
  std::vector<ListEntry> deleted_;  // oldest first
};

}  // namespace quor
