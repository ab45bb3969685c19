// The file list: the entries of the next run, in the order 05.CMP will list them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/text/code_page.h"
#include "list/collation.h"
#include "list/source_fault.h"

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
  kUnusableName,   // a file name no entry can carry (see FileNameFault)
};

// What AddFile found besides its outcome.
struct AddDetails {
  std::string entryName;       // the entry name the file has in the list (kAdded, kReplaced)
  std::size_t position = 0;    // kAdded, kReplaced: the entry's index in entries()
  std::string replacedSource;  // kReplaced: the source path of the new file it replaced; empty
                               // when it replaced a carried-over entry
  std::optional<SourceProblem> problem;  // kUnusableName: why
};

class FileList {
 public:
  // A list for an index that holds its entry names in `codePage`, sorted in the order of
  // `locale`, or of the code page's locale (LocaleOfCodePage) when none is given. Throws
  // quor::Error for a locale the collation library does not know.
  explicit FileList(CodePage codePage = kDefaultCodePage, std::string_view locale = {})
      : codePage_(codePage), collation_(locale.empty() ? LocaleOfCodePage(codePage) : locale) {}

  // Adds the file at `path` (kept exactly as given) under its entry name, with `folderPrefix`
  // in place of the IDX/ and BMP/ folders when it is not empty. An added file goes to the end
  // of the list, a replacing one takes the place of the entry it replaces; no other entry
  // moves. `details`, when given, is filled in. Takes constant time on average, whatever the
  // size of the list, but for a replacement.
  AddOutcome AddFile(std::string_view path, std::string_view folderPrefix = {}, AddDetails* details = nullptr);
  // Adds an entry of an opened index at the end of the list.
  void AddCarriedOver(std::string_view entryName, std::uint64_t directoryPosition);
  // Sorts the list in the order the entries will have in 05.CMP (see CompareNodeTexts). Gives,
  // for each index of the sorted list, the index its entry had before. Entries added since the
  // last sort are sorted and merged in, so that adding a few files to a long list costs time in
  // proportion to its length.
  std::vector<std::size_t> Sort();

  // Removes the entry at `index`; Undo can bring it back.
  void Delete(std::size_t index);
  // Puts the entry deleted last back where the list's order places it (the list is taken to be
  // sorted) and gives its index; nullopt when there is nothing to undo. Entries come back most
  // recent first.
  std::optional<std::size_t> Undo();
  // The index Undo would give, before it is called.
  std::optional<std::size_t> UndoPlace() const;
  bool CanUndo() const { return !deleted_.empty(); }

  // Empties the list and forgets its deletions.
  void Clear();

  // Takes `codePage` for the entry names, and the order of its locale. Every new file is checked
  // against it again: those whose names it cannot hold leave the list (and what Undo could
  // bring back), given back with the reason in list order; the others are sorted in the new
  // order. Carried-over entries keep the names read in the old code page: to read them in the
  // new one, list the index again.
  std::vector<SourceProblem> ChangeCodePage(CodePage codePage);

  const std::vector<ListEntry>& entries() const { return entries_; }
  bool HasNewFile() const;
  CodePage codePage() const { return codePage_; }

 private:
  // Deletions that an added file has made void: an entry of the same name, or a new file with
  // the same source, would otherwise stand in the list twice once it came back.
  void ForgetDeletionsClashingWith(const ListEntry& added);
  // Keeps the two look-up sets below in step with an entry that joins or leaves the list.
  void Enter(const ListEntry& entry);
  void Leave(const ListEntry& entry);

  CodePage codePage_;
  Collation collation_;
  std::vector<ListEntry> entries_;
  // How many entries, from the first, stand in the list's order: those added since the last
  // Sort stand after them, so that sorting a long list after a few additions only merges.
  std::size_t sortedCount_ = 0;
  std::vector<ListEntry> deleted_;  // oldest first
  // The entry names of entries_, and the source paths of its new files: a file added to a long
  // list is told apart from the others without a walk through them.
  std::unordered_set<std::string> entryNames_;
  std::unordered_set<std::string> sources_;
};

}  // namespace quor
