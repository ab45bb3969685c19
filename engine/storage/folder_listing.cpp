#include "engine/storage/folder_listing.h"

#include <algorithm>
#include <type_traits>

#include "engine/error.h"

namespace quor {

namespace fs = std::filesystem;

namespace {

// Letters, digits, '.', '_' and '-', not ending in '.': a name that no file system reaches
// under another spelling than its letter case. Others (a '~' of a short 8.3 alias, a trailing
// dot or space Windows drops, letters whose case folding differs between file systems) are
// left to the system.
template <typename Char>
bool IsPlainName(const std::basic_string<Char>& name) {
  if (name.empty() || name.back() == Char('.')) return false;
  return std::all_of(name.begin(), name.end(), [](Char c) {
    return (c >= Char('a') && c <= Char('z')) || (c >= Char('A') && c <= Char('Z')) ||
           (c >= Char('0') && c <= Char('9')) || c == Char('.') || c == Char('_') || c == Char('-');
  });
}

// The name with its ASCII letters in lower case, as the key a plain name is looked up by.
// Everything beyond ASCII becomes one byte that no plain name holds: such names are never
// looked up, they only have to stay apart from the plain ones.
template <typename Char>
std::string Folded(const std::basic_string<Char>& name) {
  std::string folded;
  folded.reserve(name.size());
  for (const Char c : name) {
    const unsigned long unit = static_cast<std::make_unsigned_t<Char>>(c);
    if (unit >= 0x80) {
      folded.push_back('\x80');
    } else if (unit >= 'A' && unit <= 'Z') {
      folded.push_back(static_cast<char>(unit - 'A' + 'a'));
    } else {
      folded.push_back(static_cast<char>(unit));
    }
  }
  return folded;
}

}  // namespace

const std::optional<FolderListing::Listed>& FolderListing::ListingOf(const fs::path& relative) {
  const auto found = listed_.find(relative);
  if (found != listed_.end()) return found->second;
  std::optional<Listed> listing;
  try {
    listing.emplace();
    for (FolderEntry& entry : folder_.Entries(relative)) {
      std::string key = Folded(entry.name.native());
      listing->byFoldedName.emplace(std::move(key), std::move(entry));
    }
  } catch (const Error&) {
    listing.reset();
  }
  return listed_.emplace(relative, std::move(listing)).first->second;
}

FileKind FolderListing::KindOf(const fs::path& relative) {
  const fs::path parent = relative.parent_path();
  if (!parent.empty()) {
    // A name is reached through plain folders only.
    const FileKind parentKind = KindOf(parent);
    if (parentKind == FileKind::kMissing) return FileKind::kMissing;
    if (parentKind != FileKind::kFolder) return FileKind::kOther;
  }
  const fs::path::string_type leaf = relative.filename().native();
  const std::optional<Listed>& listing = ListingOf(parent);
  if (!listing || !IsPlainName(leaf)) return folder_.KindOf(relative);
  const auto [first, last] = listing->byFoldedName.equal_range(Folded(leaf));
  if (first == last) return FileKind::kMissing;
  for (auto it = first; it != last; ++it) {
    if (it->second.name.native() == leaf && it->second.kind) return *it->second.kind;
  }
  return folder_.KindOf(relative);
}

}  // namespace quor
