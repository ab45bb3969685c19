// The order of the file list.
#include "list/list_order.h"

#include <iterator>

namespace quor {

namespace {

// The apostrophe, the soft hyphen, the hyphen and the en and em dashes carry no weight in the
// user locale's order, as in the word sort of Windows: "COOP" and "CO-OP" sort together, and
// only where all else is equal do they count, in this order.
constexpr std::string_view kIgnorables[] = {"'", "\xc2\xad", "-", "\xe2\x80\x93", "\xe2\x80\x94"};

// The rank in kIgnorables of the ignorable at text[i], or -1 when none begins there.
int IgnorableAt(std::string_view text, std::size_t i) {
  for (int rank = 0; rank < static_cast<int>(std::size(kIgnorables)); ++rank) {
    if (text.compare(i, kIgnorables[rank].size(), kIgnorables[rank]) == 0) return rank;
  }
  return -1;
}

// The text the locale's order is asked about: without the ignorables, and with "ß" written
// "ss". ICU and the Windows string comparison disagree on where "ß" stands among the texts
// spelt with "ss" or "SS" (ICU puts "SS" first, Windows "ß"); written "ss" it stands where
// both put a lower-case "ss", before "SS", which is the Windows order. So "quor" and
// "quor.exe" write the same 05.CMP for the same files.
std::string CollationText(std::string_view text) {
  constexpr std::string_view kSharpS = "\xc3\x9f";
  std::string kept;
  kept.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, kSharpS.size(), kSharpS) == 0) {
      kept += "ss";
      i += kSharpS.size();
    } else if (const int rank = IgnorableAt(text, i); rank >= 0) {
      i += kIgnorables[rank].size();
    } else {
      kept += text[i++];
    }
  }
  return kept;
}

// The ignorables of `text` in order, each as its rank, so that they compare in the word
// sort's order.
std::string IgnorablesOf(std::string_view text) {
  std::string ignorables;
  for (std::size_t i = 0; i < text.size();) {
    if (const int rank = IgnorableAt(text, i); rank >= 0) {
      ignorables += static_cast<char>('0' + rank);
      i += kIgnorables[rank].size();
    } else {
      ++i;
    }
  }
  return ignorables;
}

int Sign(int v) { return (v > 0) - (v < 0); }

int LocaleCompare(const Collation& collation, std::string_view a, std::string_view b) {
  // The locale's order without the ignorables (see CollationText), then those, and
  // last the bytes themselves so that different texts never compare equal.
  if (int r = collation.Compare(CollationText(a), CollationText(b))) return r;
  if (int r = Sign(IgnorablesOf(a).compare(IgnorablesOf(b)))) return r;
  return Sign(a.compare(b));
}

}  // namespace

std::string NewFileNodeText(std::string_view entryName, std::string_view sourcePath) {
  std::string text(entryName);
  text += kNodeSeparator;
  text += sourcePath;
  return text;
}

std::string_view EntryNameOfNodeText(std::string_view text) {
  const std::size_t bar = text.find('|');
  if (bar == std::string_view::npos) return text;  // a carried-over node shows the name alone
  std::string_view name = text.substr(0, bar);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

int CompareNodeTexts(const Collation& collation, std::string_view a, std::string_view b) {
  // Only the entry name tells whether an entry lies in a folder; the source path after it
  // has separators of its own.
  const bool aInFolder = EntryNameOfNodeText(a).find('/') != std::string_view::npos;
  const bool bInFolder = EntryNameOfNodeText(b).find('/') != std::string_view::npos;
  if (aInFolder != bInFolder) return aInFolder ? 1 : -1;
  return LocaleCompare(collation, a, b);
}

}  // namespace quor
