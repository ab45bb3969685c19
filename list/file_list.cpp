// The file list.
#include "list/file_list.h"

#include <algorithm>

#include "engine/text/text_case.h"
#include "list/entry_name.h"
#include "list/list_order.h"

namespace quor {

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
  if (std::any_of(entries_.begin(), entries_.end(), [&](const ListEntry& e) { return e.IsNewFile() && e.sourcePath == path; })) {
    return AddOutcome::kAlreadyAdded;
  }
  if (auto problem = FileNameProblem(path, codePage_)) {
    found.problem = std::move(*problem);
    return AddOutcome::kUnusableName;
  }
  ListEntry entry;
  entry.entryName = MakeEntryName(path, folderPrefix);
  entry.sourcePath = std::string(path);
  entry.text = NewFileNodeText(entry.entryName, path);
  found.entryName = entry.entryName;
  const auto same = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const ListEntry& e) { return e.entryName == entry.entryName; });
  ForgetDeletionsClashingWith(entry);
  if (same != entries_.end()) {
    found.replacedSource = same->sourcePath;
    entry.replacedSource = same->sourcePath;
    *same = std::move(entry);
    return AddOutcome::kReplaced;
  }
  entries_.push_back(std::move(entry));
  return AddOutcome::kAdded;
}

void FileList::AddCarriedOver(std::string_view entryName, std::uint64_t directoryPosition) {
  ListEntry entry;
  entry.entryName = std::string(entryName);
  entry.directoryPosition = directoryPosition;
  entry.text = entry.entryName;
  ForgetDeletionsClashingWith(entry);
  entries_.push_back(std::move(entry));
}

void FileList::Sort() {
  std::stable_sort(entries_.begin(), entries_.end(),
                   [this](const ListEntry& a, const ListEntry& b) { return CompareNodeTexts(collation_, a.text, b.text) < 0; });
}

void FileList::Delete(std::size_t index) {
  deleted_.push_back(std::move(entries_.at(index)));
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

std::optional<std::size_t> FileList::Undo() {
  if (deleted_.empty()) return std::nullopt;
  entries_.push_back(std::move(deleted_.back()));
  deleted_.pop_back();
  return entries_.size() - 1;
}

void FileList::Clear() {
  entries_.clear();
  deleted_.clear();
}

void FileList::ForgetDeletionsClashingWith(const ListEntry& added) {
  std::erase_if(deleted_, [&](const ListEntry& d) {
    return d.entryName == added.entryName || (added.IsNewFile() && d.IsNewFile() && d.sourcePath == added.sourcePath);
  });
}

bool FileList::HasNewFile() const {
  return std::any_of(entries_.begin(), entries_.end(), [](const ListEntry& e) { return e.IsNewFile(); });
}

}  // namespace quor
