// The file list.
#include "list/file_list.h"

#include <algorithm>

#include "engine/text/text_case.h"
#include "list/entry_name.h"
#include "list/list_order.h"

namespace quor {

// Keeps the entries in one vector whose first sortedCount_ elements stand in list order, with two
// look-up sets that follow it through Enter and Leave. Adding appends behind that sorted part or
// overwrites in place; Sort then orders the rest and merges it in. Delete moves an entry onto the
// stack deleted_, from which Undo takes the latest back, and adding first drops the deletions that
// clash. A change of code page drops new files whose names no longer fit and sorts everything
// anew.
AddOutcome FileList::AddFile(std::string_view path, std::string_view folderPrefix, AddDetails* details) {
  AddDetails unused;
  AddDetails& found = details ? *details : unused;
  const std::string fileName = UpperCase(FileNameOf(path));
  if (std::find(std::begin(kForbiddenFileNames), std::end(kForbiddenFileNames), fileName) !=
      std::end(kForbiddenFileNames)) {
    return AddOutcome::kForbiddenName;
  }
  // The same file written differently (other letter case, say) is no duplicate: it gets the
  // same entry name and replaces the entry below.
  if (sources_.contains(std::string(path))) return AddOutcome::kAlreadyAdded;
  if (auto problem = FileNameFault(path, codePage_)) {
    found.problem = std::move(problem);
    return AddOutcome::kUnusableName;
  }
  ListEntry entry;
  entry.entryName = MakeEntryName(path, folderPrefix);
  entry.sourcePath = std::string(path);
  entry.text = NewFileNodeText(entry.entryName, path);
  found.entryName = entry.entryName;
  ForgetDeletionsClashingWith(entry);
  if (entryNames_.contains(entry.entryName)) {
    const auto same = std::find_if(entries_.begin(), entries_.end(),
                                   [&](const ListEntry& e) { return e.entryName == entry.entryName; });
    found.replacedSource = same->sourcePath;
    found.position = static_cast<std::size_t>(same - entries_.begin());
    entry.replacedSource = same->sourcePath;
    // Leave comes before Enter because both entries have the same name: the other way round, the
    // name just entered would be erased again.
    Leave(*same);
    Enter(entry);
    *same = std::move(entry);
    // The source path is part of the text the list sorts by.
    sortedCount_ = std::min(sortedCount_, found.position);
    return AddOutcome::kReplaced;
  }
  found.position = entries_.size();
  Enter(entry);
  entries_.push_back(std::move(entry));
  return AddOutcome::kAdded;
}

void FileList::AddCarriedOver(std::string_view entryName, std::uint64_t directoryPosition) {
  ListEntry entry;
  entry.entryName = std::string(entryName);
  // Set before Enter, which then sees no new file and keeps the empty source path out of sources_.
  entry.directoryPosition = directoryPosition;
  entry.text = entry.entryName;
  ForgetDeletionsClashingWith(entry);
  Enter(entry);
  entries_.push_back(std::move(entry));
}

std::vector<std::size_t> FileList::Sort() {
  std::vector<std::size_t> order(entries_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (sortedCount_ == entries_.size()) return order;
  const auto before = [this](std::size_t a, std::size_t b) {
    return CompareNodeTexts(collation_, entries_[a].text, entries_[b].text) < 0;
  };
  // Stable: of two entries that sort equal, the one that stood first stays first.
  const auto tail = order.begin() + static_cast<std::ptrdiff_t>(sortedCount_);
  // With 1000 sorted entries and 3 added, only the 3 are sorted here. The merge is stable too, and
  // on a tie takes the entry from the front part.
  std::stable_sort(tail, order.end(), before);
  std::inplace_merge(order.begin(), tail, order.end(), before);
  sortedCount_ = entries_.size();
  std::vector<ListEntry> sorted;
  sorted.reserve(entries_.size());
  // The comparison reads entries_ through the indexes, so the entries are moved only once the
  // order is final.
  for (const std::size_t from : order) sorted.push_back(std::move(entries_[from]));
  entries_ = std::move(sorted);
  return order;
}

void FileList::Delete(std::size_t index) {
  // Must run before the move below empties the strings it looks up. at() throws on a bad index
  // before anything has changed.
  Leave(entries_.at(index));
  deleted_.push_back(std::move(entries_[index]));
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  // With 5 sorted entries, deleting index 2 leaves 4 sorted; deleting index 5 touches only the
  // unsorted tail.
  if (index < sortedCount_) --sortedCount_;
}

std::optional<std::size_t> FileList::UndoPlace() const {
  if (deleted_.empty()) return std::nullopt;
  // After the entries it sorts equal to, as a sort that met it last would leave it.
  const auto place = std::upper_bound(entries_.begin(), entries_.end(), deleted_.back(),
                                      [this](const ListEntry& back, const ListEntry& e) {
                                        return CompareNodeTexts(collation_, back.text, e.text) < 0;
                                      });
  return static_cast<std::size_t>(place - entries_.begin());
}

std::optional<std::size_t> FileList::Undo() {
  const std::optional<std::size_t> place = UndoPlace();
  if (!place) return std::nullopt;
  Enter(deleted_.back());
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(*place), std::move(deleted_.back()));
  deleted_.pop_back();
  // A place equal to sortedCount_ counts as well: the entry then directly extends the sorted part,
  // say from 4 entries to 5.
  if (*place <= sortedCount_) ++sortedCount_;
  return place;
}

void FileList::Clear() {
  entries_.clear();
  deleted_.clear();
  entryNames_.clear();
  sources_.clear();
  sortedCount_ = 0;
}

std::vector<SourceProblem> FileList::ChangeCodePage(CodePage codePage) {
  codePage_ = codePage;
  collation_ = Collation(LocaleOfCodePage(codePage));
  // Carried-over entries have no source path to check, so they are never refused here.
  const auto fault = [codePage](const ListEntry& e) {
    return e.IsNewFile() ? FileNameFault(e.sourcePath, codePage) : std::nullopt;
  };
  std::vector<SourceProblem> refused;
  std::vector<ListEntry> kept;
  kept.reserve(entries_.size());
  for (ListEntry& e : entries_) {
    if (std::optional<SourceProblem> problem = fault(e)) {
      Leave(e);
      refused.push_back(std::move(*problem));
    } else {
      kept.push_back(std::move(e));
    }
  }
  entries_ = std::move(kept);
  // A deleted file whose name the code page cannot hold could not come back; it is no longer
  // listed, so nothing is said of it.
  std::erase_if(deleted_, [&](const ListEntry& e) { return fault(e).has_value(); });
  // The old order means nothing under the new collation. Without the reset, Sort could take the
  // list for sorted and return at once.
  sortedCount_ = 0;
  Sort();
  return refused;
}

void FileList::Enter(const ListEntry& entry) {
  entryNames_.insert(entry.entryName);
  if (entry.IsNewFile()) sources_.insert(entry.sourcePath);
}

void FileList::Leave(const ListEntry& entry) {
  entryNames_.erase(entry.entryName);
  if (entry.IsNewFile()) sources_.erase(entry.sourcePath);
}

void FileList::ForgetDeletionsClashingWith(const ListEntry& added) {
  std::erase_if(deleted_, [&](const ListEntry& d) {
    // Source paths are compared between new files only; carried-over entries all have an empty one
    // and would otherwise match each other.
    return d.entryName == added.entryName || (added.IsNewFile() && d.IsNewFile() && d.sourcePath == added.sourcePath);
  });
}

bool FileList::HasNewFile() const {
  return std::any_of(entries_.begin(), entries_.end(), [](const ListEntry& e) { return e.IsNewFile(); });
}

}  // namespace quor
