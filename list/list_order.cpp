// The order of the file list.
#include "list/list_order.h"

#include <array>
#include <vector>

namespace quor {

namespace {

// Primary weights in the manner of the Windows word sort of the system locale: punctuation,
// then the mathematical symbols, then digits, then letters without regard to case. Bytes
// beyond ASCII (letters of other scripts in UTF-8) follow the Latin letters in byte order.
// The hyphen and the apostrophe carry no primary weight: "COOP" and "CO-OP" sort together.
constexpr std::string_view kSymbolOrder = " !\"#$%&()*,./:;?@[\\]^_`{|}~+<=>";

constexpr bool IsIgnorable(unsigned char c) { return c == '-' || c == '\''; }

std::array<int, 256> MakePrimaryWeights() {
  std::array<int, 256> weight{};
  int next = 1;
  for (int c = 0; c < 0x20; ++c) weight[c] = next++;  // control characters, before all symbols
  for (const char c : kSymbolOrder) weight[static_cast<unsigned char>(c)] = next++;
  weight[0x7F] = next++;
  for (int c = '0'; c <= '9'; ++c) weight[c] = next++;
  for (int c = 'a'; c <= 'z'; ++c) {
    weight[c] = next;
    weight[c - 'a' + 'A'] = next++;
  }
  for (int c = 0x80; c < 0x100; ++c) weight[c] = next++;
  return weight;
}

const std::array<int, 256> kPrimaryWeight = MakePrimaryWeights();

int Sign(int v) { return (v > 0) - (v < 0); }

// Compares the texts on one level: `key` maps a byte to its weight on that level, or -1 for a
// byte that the level skips.
template <typename Key>
int CompareLevel(std::string_view a, std::string_view b, Key key) {
  std::size_t i = 0, j = 0;
  for (;;) {
    while (i < a.size() && key(static_cast<unsigned char>(a[i])) < 0) ++i;
    while (j < b.size() && key(static_cast<unsigned char>(b[j])) < 0) ++j;
    if (i == a.size() || j == b.size()) return Sign(static_cast<int>(i == a.size()) * -1 + static_cast<int>(j == b.size()));
    const int d = key(static_cast<unsigned char>(a[i])) - key(static_cast<unsigned char>(b[j]));
    if (d != 0) return Sign(d);
    ++i;
    ++j;
  }
}

int LocaleCompare(std::string_view a, std::string_view b) {
  // Letters first regardless of case, then case (lower before upper), then the hyphens and
  // apostrophes, and last the bytes themselves so that different texts never compare equal.
  if (int r = CompareLevel(a, b, [](unsigned char c) { return IsIgnorable(c) ? -1 : kPrimaryWeight[c]; })) return r;
  if (int r = CompareLevel(a, b, [](unsigned char c) { return IsIgnorable(c) ? -1 : (c >= 'A' && c <= 'Z') ? 1 : 0; })) return r;
  if (int r = CompareLevel(a, b, [](unsigned char c) { return IsIgnorable(c) ? c : -1; })) return r;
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

int CompareNodeTexts(std::string_view a, std::string_view b) {
  // Only the entry name tells whether an entry lies in a folder; the source path after it
  // has separators of its own.
  const bool aInFolder = EntryNameOfNodeText(a).find('/') != std::string_view::npos;
  const bool bInFolder = EntryNameOfNodeText(b).find('/') != std::string_view::npos;
  if (aInFolder != bInFolder) return aInFolder ? 1 : -1;
  return LocaleCompare(a, b);
}

}  // namespace quor
