// Entry names, the list's order, and adding files to the list.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/error.h"
#include "engine/text/path_text.h"
#include "list/collation.h"
#include "list/control_characters.h"
#include "list/dropped_items.h"
#include "list/entry_name.h"
#include "list/file_list.h"
#include "list/folder_prefix.h"
#include "list/index_type.h"
#include "list/list_order.h"
#include "tests/support/test_support.h"

namespace quor {
namespace {

TEST(EntryName, ExtensionChoosesTheFolderUnlessAPrefixTakesItsPlace) {
  struct Case {
    const char* path;
    const char* prefix;
    const char* entry;
  } cases[] = {
      {"/maps/Road.idx", "", "IDX/ROAD.IDX"},
      {"/x/map.dat", "", "MAP.DAT"},
      {"/x/logo.Bmp", "", "BMP/LOGO.BMP"},
      {"/x/noext", "", "NOEXT"},
      {"/x/a.idx.bak", "", "A.IDX.BAK"},
      {"/maps/Road.idx", "COVERAGE/LEXUS", "COVERAGE/LEXUS/ROAD.IDX"},
      {"/x/map.dat", "COVERAGE", "COVERAGE/MAP.DAT"},
      {"relative.idx", "", "IDX/RELATIVE.IDX"},
      {"/x/\xd0\xba\xd0\xb0\xd1\x80\xd1\x82\xd0\xb0.dat", "", "\xd0\x9a\xd0\x90\xd0\xa0\xd0\xa2\xd0\x90.DAT"},
  };
  for (const Case& c : cases) EXPECT_EQ(MakeEntryName(c.path, c.prefix), c.entry) << c.path;
}

std::vector<std::string> Sorted(std::vector<std::string> texts, std::string_view locale = "en") {
  const Collation collation(locale);
  std::stable_sort(texts.begin(), texts.end(), [&collation](const std::string& a, const std::string& b) {
    return CompareNodeTexts(collation, a, b) < 0;
  });
  return texts;
}

// Every printable ASCII character as a name of its own, in the order the list has always
// given them: the hyphen and the apostrophe (no weight) first, symbols in the word sort's order,
// digits, letters regardless of case with lower case first, and "/" (an entry in a folder) last.
TEST(ListOrder, AsciiNamesKeepTheirOrderInEveryLocale) {
  const std::string expected = "'- !\"#$%&()*,.:;?@[\\]^_`{|}~+<=>0123456789aAbBcCdDeEfFgGhHiIjJkKlLmMnNoOpPqQrRsStTuUvVwWxXyYzZ/";
  std::vector<std::string> names;
  for (char c = 0x7E; c >= 0x20; --c) names.push_back(std::string(1, c));
  for (const char* locale : {"en", "ru", "de_DE", "sv"}) {
    std::string order;
    for (const std::string& name : Sorted(names, locale)) order += name;
    EXPECT_EQ(order, expected) << locale;
  }
}

// The symbols of code page 1252 between two letters, in the order the Windows word sort gives
// them (read from quor.exe): ASCII ones first, most others after "~", the mathematical ones
// after "+=", "™" read as the letters TM, and the ignorables last, since without them the
// names read "XX".
TEST(ListOrder, SymbolsBeyondAsciiStandWhereTheWordSortPutsThem) {
  const std::vector<std::string> symbols = {
      "\xc2\xa0", "!", "#", "$", "%", "&", "(", ")", ",", ";", "@", "[", "]", "^", "_", "`", "{", "}", "~",
      "\xc2\xa1", "\xc2\xa6", "\xc2\xa8", "\xc2\xaf", "\xc2\xb4", "\xc2\xb8", "\xc2\xbf", "\xcb\x9c",
      "\xe2\x80\x98", "\xe2\x80\x99", "\xe2\x80\x9a", "\xe2\x80\x9c", "\xe2\x80\x9d", "\xe2\x80\x9e",
      "\xe2\x80\xb9", "\xe2\x80\xba", "\xc2\xa2", "\xc2\xa3", "\xc2\xa4", "\xc2\xa5", "\xe2\x82\xac", "+", "=",
      "\xc2\xb1", "\xc2\xab", "\xc2\xbb", "\xc3\x97", "\xc3\xb7", "\xc2\xa7", "\xc2\xa9", "\xc2\xac", "\xc2\xae",
      "\xc2\xb0", "\xc2\xb5", "\xc2\xb6", "\xc2\xb7", "\xe2\x80\xa6", "\xe2\x80\xa0", "\xe2\x80\xa1", "\xe2\x80\xa2",
      "\xe2\x80\xb0", "\xe2\x84\xa2", "'", "\xc2\xad", "-", "\xe2\x80\x93", "\xe2\x80\x94"};
  std::vector<std::string> expected;
  for (const std::string& symbol : symbols) expected.push_back("X" + symbol + "X.DAT");
  for (const char* locale : {"en", "ru"}) {
    EXPECT_EQ(Sorted({expected.rbegin(), expected.rend()}, locale), expected) << locale;
  }
}

TEST(ListOrder, LettersBeyondAsciiSortWithTheirLocalesAlphabet) {
  struct Case {
    const char* locale;
    std::vector<std::string> sorted;
  } cases[] = {
      // Accented Latin letters beside their base letters, not after Z.
      {"en", {"A.DAT", "\xc3\x81.DAT", "B.DAT", "E.DAT", "\xc3\x89.DAT", "F.DAT", "Z.DAT"}},
      // Cyrillic in its alphabet (\xd0\x81 \xd0\x84 \xd0\x86: Yo, Ukrainian Ye, Ukrainian I), not
      // before A by code point; Latin still first.
      {"ru", {"Z.DAT", "\xd0\x90.DAT", "\xd0\x95.DAT", "\xd0\x81.DAT", "\xd0\x84.DAT", "\xd0\x96.DAT",
              "\xd0\x98.DAT", "\xd0\x86.DAT"}},
      // The locale decides: Swedish puts O with diaeresis after Z, English beside O.
      {"en", {"O.DAT", "\xc3\x96.DAT", "P.DAT", "Z.DAT"}},
      {"sv", {"O.DAT", "P.DAT", "Z.DAT", "\xc3\x96.DAT"}},
      // Lower case before upper case beyond ASCII too.
      {"ru", {"\xd0\xb1.DAT", "\xd0\x91.DAT"}},
      // Sharp s stands where the Windows order puts it, as "ss" before "SS", in every locale:
      // ICU alone would put "SS" first, and quor.exe would write another 05.CMP.
      {"en", {"MA\xc3\x9f" "E.DAT", "MASSE.DAT", "S.DAT", "\xc3\x9f.DAT", "SS.DAT", "\xc3\x9fS.DAT", "S\xc3\x9f.DAT",
              "STRA\xc3\x9f" "E.DAT", "STRASSE.DAT"}},
      {"de_DE", {"\xc3\x9f.DAT", "SS.DAT", "SST.DAT"}},
      {"ru", {"\xc3\x9f.DAT", "SS.DAT"}},
      // Where the Windows word sort has letters and digits of its own: fractions between 0 and
      // 1 by value, thorn as TH with an accent, "™" after the texts that begin with "T", the
      // modifier circumflex as a variant of "^".
      {"en", {"X0X.DAT", "X\xc2\xbcX.DAT", "X\xc2\xbdX.DAT", "X\xc2\xbeX.DAT", "X1X.DAT"}},
      {"en", {"XTHX.DAT", "X\xc3\x9eX.DAT", "XTHZX.DAT"}},
      {"en", {"TM.DAT", "TM\xc2\xb2.DAT", "TN.DAT", "TZZ.DAT", "\xe2\x84\xa2.DAT", "\xe2\x84\xa2" "A.DAT", "U.DAT"}},
      {"en", {"\xcb\x86.DAT", "^1.DAT", "\xcb\x86" "A.DAT"}},
      // Gje is a variant of Ghe, Ghe with upturn a letter after them.
      {"ru", {"\xd0\x93\xd0\x90.DAT", "\xd0\x83\xd0\x90.DAT", "\xd0\x93\xd0\xaf.DAT", "\xd2\x90\xd0\x90.DAT",
              "\xd0\x94\xd0\x90.DAT"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> shuffled(c.sorted.rbegin(), c.sorted.rend());
    EXPECT_EQ(Sorted(shuffled, c.locale), c.sorted) << c.locale;
  }
}

TEST(ListOrder, EachCodePageHasItsLocaleAndUnknownLocalesAreRefused) {
  EXPECT_EQ(LocaleOfCodePage(CodePage::kCyrillic), "ru");
  EXPECT_EQ(LocaleOfCodePage(CodePage::kWestern), "en");
  EXPECT_THROW(Collation("qqq-nonsense"), Error);
  FileList cyrillic(CodePage::kCyrillic);
  cyrillic.AddFile("/m/\xd0\xb6.dat");  // zhe
  cyrillic.AddFile("/m/\xd1\x91.dat");  // yo, which Russian puts between ye and zhe
  cyrillic.AddFile("/m/\xd0\xb5.dat");  // ye
  cyrillic.Sort();
  std::vector<std::string> names;
  for (const ListEntry& e : cyrillic.entries()) names.push_back(e.entryName);
  EXPECT_EQ(names, (std::vector<std::string>{"\xd0\x95.DAT", "\xd0\x81.DAT", "\xd0\x96.DAT"}));
}

TEST(ListOrder, TopLevelEntriesFirstThenLocaleOrder) {
  EXPECT_EQ(Sorted({"Z.DAT", "B/C.DAT", "A.DAT"}), (std::vector<std::string>{"A.DAT", "Z.DAT", "B/C.DAT"}));
  // Symbols before digits before letters.
  EXPECT_EQ(Sorted({"A.DAT", "1.DAT", "_.DAT", "#.DAT"}), (std::vector<std::string>{"#.DAT", "_.DAT", "1.DAT", "A.DAT"}));
  // Letters regardless of case first, then lower case before upper case.
  EXPECT_EQ(Sorted({"b", "B", "a", "A"}), (std::vector<std::string>{"a", "A", "b", "B"}));
  // A shorter name that the longer one begins with comes first.
  EXPECT_EQ(Sorted({"ROAD2.DAT", "ROAD.DAT"}), (std::vector<std::string>{"ROAD.DAT", "ROAD2.DAT"}));
  // Apostrophes and hyphens are passed over: O'NEIL sorts as ONEIL, CO-OP as COOP.
  EXPECT_EQ(Sorted({"O'NEIL.DAT", "ONE.DAT", "CO-OP.DAT", "COA.DAT"}),
            (std::vector<std::string>{"COA.DAT", "CO-OP.DAT", "ONE.DAT", "O'NEIL.DAT"}));
}

TEST(ListOrder, OnlyTheEntryNameDecidesTheFolderGroup) {
  // New-file nodes show the source path, which has separators of its own.
  const std::string top = NewFileNodeText("Z.DAT", "/home/me/z.dat");
  const std::string inFolder = NewFileNodeText("IDX/A.IDX", "/home/me/a.idx");
  EXPECT_EQ(Sorted({inFolder, top}), (std::vector<std::string>{top, inFolder}));
  EXPECT_EQ(EntryNameOfNodeText(top), "Z.DAT");
  EXPECT_EQ(EntryNameOfNodeText("IDX/CARRIED.IDX"), "IDX/CARRIED.IDX");
}

TEST(FileList, RefusesForbiddenNamesAndTheSamePathTwiceAndReplacesSameEntries) {
  FileList list;
  EXPECT_EQ(list.AddFile("/a/loading.kwi"), AddOutcome::kForbiddenName);
  EXPECT_EQ(list.AddFile("/a/05.cmp"), AddOutcome::kForbiddenName);
  EXPECT_EQ(list.AddFile("/a/ROAD.IDX"), AddOutcome::kAdded);
  EXPECT_EQ(list.AddFile("/a/ROAD.IDX"), AddOutcome::kAlreadyAdded);
  EXPECT_EQ(list.AddFile("/b/road.idx"), AddOutcome::kReplaced);
  ASSERT_EQ(list.entries().size(), 1u);
  EXPECT_EQ(list.entries()[0].sourcePath, "/b/road.idx");
  EXPECT_EQ(list.entries()[0].text, "IDX/ROAD.IDX     |->  /b/road.idx");

  list.AddCarriedOver("MAP.DAT", 40);
  EXPECT_FALSE(list.entries()[1].IsNewFile());
  EXPECT_EQ(list.AddFile("/n/map.dat"), AddOutcome::kReplaced);
  EXPECT_TRUE(list.entries()[1].IsNewFile()) << "a carried-over entry becomes a new file";
}

TEST(FileList, UndoBringsBackDeletionsMostRecentFirstInTheirPlacesUntilTheListIsEmptied) {
  FileList list;
  list.AddCarriedOver("OLD.DAT", 4);
  list.AddFile("/a/one.dat");
  list.AddFile("/a/two.dat");
  list.Sort();  // OLD.DAT, ONE.DAT, TWO.DAT
  EXPECT_FALSE(list.CanUndo());
  list.Delete(0);  // OLD.DAT
  list.Delete(1);  // TWO.DAT
  ASSERT_EQ(list.entries().size(), 1u);
  EXPECT_EQ(list.UndoPlace(), 1u);
  ASSERT_EQ(list.Undo(), 1u);
  EXPECT_EQ(list.entries()[1].entryName, "TWO.DAT");
  EXPECT_EQ(list.entries()[1].sourcePath, "/a/two.dat");
  ASSERT_EQ(list.Undo(), 0u) << "back before ONE.DAT, where the list's order puts it";
  EXPECT_EQ(list.entries()[0].entryName, "OLD.DAT");
  EXPECT_EQ(list.entries()[0].directoryPosition, 4u) << "a carried-over entry comes back as one";
  EXPECT_FALSE(list.UndoPlace());
  EXPECT_FALSE(list.Undo());
  EXPECT_EQ(list.AddFile("/a/two.dat"), AddOutcome::kAlreadyAdded) << "an entry brought back counts as listed";

  list.Delete(0);
  list.Clear();
  EXPECT_FALSE(list.CanUndo()) << "emptying the list forgets its deletions";
  EXPECT_TRUE(list.entries().empty());
}

TEST(FileList, AnAddedFileVoidsTheDeletionsItWouldClashWith) {
  FileList list;
  list.AddFile("/a/road.idx");             // IDX/ROAD.IDX
  list.AddFile("/a/map.dat");              // MAP.DAT
  list.AddFile("/a/keep.dat");             // KEEP.DAT
  list.Delete(0);
  list.Delete(0);
  list.Delete(0);
  ASSERT_EQ(list.AddFile("/b/ROAD.IDX"), AddOutcome::kAdded);      // the same entry name
  ASSERT_EQ(list.AddFile("/a/map.dat", "MAPS"), AddOutcome::kAdded);  // the same source, another name
  list.Sort();  // IDX/ROAD.IDX, MAPS/MAP.DAT
  ASSERT_EQ(list.Undo(), 0u);
  EXPECT_EQ(list.entries()[0].entryName, "KEEP.DAT");
  EXPECT_FALSE(list.Undo()) << "the two clashing deletions are gone";
  EXPECT_EQ(list.entries()[1].sourcePath, "/b/ROAD.IDX");
  EXPECT_EQ(list.entries()[2].entryName, "MAPS/MAP.DAT");
}

// What a list model needs to move its rows with the entries: where an added or replaced entry
// stands, and where sorting took each entry from.
TEST(FileList, SaysWhereEntriesWentWhenAddedReplacedDeletedAndSorted) {
  FileList list;
  AddDetails details;
  ASSERT_EQ(list.AddFile("/a/z.dat", {}, &details), AddOutcome::kAdded);
  EXPECT_EQ(details.position, 0u);
  ASSERT_EQ(list.AddFile("/a/b/c.idx", {}, &details), AddOutcome::kAdded);
  EXPECT_EQ(details.position, 1u);
  ASSERT_EQ(list.AddFile("/a/m.dat", {}, &details), AddOutcome::kAdded);
  EXPECT_EQ(details.position, 2u);
  ASSERT_EQ(list.AddFile("/b/Z.dat", {}, &details), AddOutcome::kReplaced);
  EXPECT_EQ(details.position, 0u) << "a replacing file takes the place of the entry it replaces";

  const std::vector<std::size_t> from = list.Sort();  // M.DAT, Z.DAT, IDX/C.IDX
  EXPECT_EQ(from, (std::vector<std::size_t>{2, 0, 1}));
  EXPECT_EQ(list.entries()[1].sourcePath, "/b/Z.dat");

  list.Delete(1);
  EXPECT_EQ(list.AddFile("/b/Z.dat"), AddOutcome::kAdded) << "a deleted file is no longer listed";
  EXPECT_EQ(list.AddFile("/a/z.dat"), AddOutcome::kReplaced) << "its entry name is listed again";
}

// Names equal but for a hyphen sort by their source paths: an entry whose source is replaced
// takes its new place at the next sort, or 05.CMP's directory would be out of order.
TEST(FileList, AReplacedEntryTakesItsPlaceByItsNewSourceAtTheNextSort) {
  FileList list;
  ASSERT_EQ(list.AddFile("/a/ab.dat"), AddOutcome::kAdded);
  ASSERT_EQ(list.AddFile("/m/a-b.dat"), AddOutcome::kAdded);
  list.Sort();
  ASSERT_EQ(list.entries()[0].sourcePath, "/a/ab.dat");
  ASSERT_EQ(list.AddFile("/z/ab.dat"), AddOutcome::kReplaced);
  list.Sort();
  std::vector<std::string> names;
  for (const ListEntry& e : list.entries()) names.push_back(e.entryName);
  EXPECT_EQ(names, (std::vector<std::string>{"A-B.DAT", "AB.DAT"}));
}

TEST(FileList, TellsWhichSourceAFileReplaced) {
  FileList list;
  AddDetails details;
  EXPECT_EQ(list.AddFile("/a/R.DAT", {}, &details), AddOutcome::kAdded);
  EXPECT_EQ(details.entryName, "R.DAT");
  EXPECT_EQ(list.AddFile("/b/r.dat", {}, &details), AddOutcome::kReplaced);
  EXPECT_EQ(details.replacedSource, "/a/R.DAT");
  list.AddCarriedOver("MAP.DAT", 40);
  details = {};
  EXPECT_EQ(list.AddFile("/n/map.dat", {}, &details), AddOutcome::kReplaced);
  EXPECT_EQ(details.replacedSource, "") << "a carried-over entry has no source";
}

TEST(FileList, RefusesFileNamesNoEntryOfItsCodePageCanCarry) {
  using namespace std::string_literals;  // paths that hold a NUL
  struct Case {
    CodePage codePage;
    std::string path;
    const char* entry;  // nullptr: refused
    SourceFault fault;  // when refused
    char32_t character;  // the one at fault, when refused
  };
  constexpr SourceFault kNone = SourceFault::kMissing;
  std::vector<Case> cases = {
      {CodePage::kWestern, "/m/caf\xc3\xa9.dat", "CAF\xc3\x89.DAT", kNone, 0},
      {CodePage::kCyrillic, "/m/\xd1\x91\xd0\xb6.idx", "IDX/\xd0\x81\xd0\x96.IDX", kNone, 0},
      {CodePage::kWestern, "/m/\xd1\x91\xd0\xb6.idx", nullptr, SourceFault::kNotInCodePage, 0x0451},
      {CodePage::kCyrillic, "/m/caf\xc3\xa9.dat", nullptr, SourceFault::kNotInCodePage, 0x00E9},
      {CodePage::kCyrillic, "/m/c:d.dat", nullptr, SourceFault::kSeparatorInName, ':'},
      {CodePage::kWestern, "/m/\xff.dat", nullptr, SourceFault::kNotUtf8, 0xFF},
      // Control characters anywhere in the path: a NUL would cut it short to another file.
      {CodePage::kWestern, "/m/EMPTY.DAT\0/m/ROAD.DAT"s, nullptr, SourceFault::kControlCharacter, 0x00},
      {CodePage::kWestern, "/m/a\nb.dat", nullptr, SourceFault::kControlCharacter, 0x0A},
      {CodePage::kWestern, "/m\x1b[2J/map.dat", nullptr, SourceFault::kControlCharacter, 0x1B},
      {CodePage::kCyrillic, "/m/map.dat\x7f", nullptr, SourceFault::kControlCharacter, 0x7F},
      {CodePage::kWestern, "/m/tab\there.dat", nullptr, SourceFault::kControlCharacter, 0x09},
  };
#ifndef _WIN32  // on Windows "\\" separates folders and is in no file name
  cases.push_back({CodePage::kWestern, "/m/a\\b.dat", nullptr, SourceFault::kSeparatorInName, '\\'});
#endif
  for (const auto& c : cases) {
    FileList list(c.codePage);
    AddDetails details;
    const AddOutcome outcome = list.AddFile(c.path, {}, &details);
    if (c.entry) {
      EXPECT_EQ(outcome, AddOutcome::kAdded) << c.path;
      EXPECT_EQ(details.entryName, c.entry);
    } else {
      EXPECT_EQ(outcome, AddOutcome::kUnusableName) << c.path;
      EXPECT_EQ(details.problem, (SourceProblem{c.fault, c.path, c.character, c.codePage, {}})) << c.path;
      EXPECT_TRUE(list.entries().empty());
    }
  }
}

// A Cyrillic name that code page 1252 refused can be listed once the list takes 1251; the
// Western one it then cannot hold leaves the list.
TEST(FileList, ChangingTheCodePageRechecksNewFilesAndKeepsCarriedOverEntries) {
  const std::string road = "/m/\xd0\xb4\xd0\xbe\xd1\x80\xd0\xbe\xd0\xb3\xd0\xb0.dat";  // дорога.dat
  FileList list;
  list.AddCarriedOver("OLD.DAT", 8);
  ASSERT_EQ(list.AddFile("/m/caf\xc3\xa9.dat"), AddOutcome::kAdded);  // café.dat
  ASSERT_EQ(list.AddFile("/m/map.dat"), AddOutcome::kAdded);
  ASSERT_EQ(list.AddFile("/m/gone.dat"), AddOutcome::kAdded);
  ASSERT_EQ(list.AddFile("/m/na\xc3\xafve.dat"), AddOutcome::kAdded);  // naïve.dat
  ASSERT_EQ(list.AddFile(road), AddOutcome::kUnusableName);
  list.Sort();  // CAFÉ.DAT, GONE.DAT, MAP.DAT, NAÏVE.DAT, OLD.DAT
  list.Delete(3);  // NAÏVE.DAT: Undo must not bring back what 1251 cannot hold
  list.Delete(1);  // GONE.DAT

  const std::vector<SourceProblem> refused = list.ChangeCodePage(CodePage::kCyrillic);
  EXPECT_EQ(refused, (std::vector<SourceProblem>{{SourceFault::kNotInCodePage, "/m/caf\xc3\xa9.dat", 0x00E9, CodePage::kCyrillic, {}}}));
  EXPECT_EQ(list.codePage(), CodePage::kCyrillic);
  EXPECT_EQ(list.AddFile("/m/caf\xc3\xa9.dat"), AddOutcome::kUnusableName) << "the refused file left the list";
  ASSERT_EQ(list.Undo(), 0u);
  EXPECT_FALSE(list.Undo()) << "a deletion the new code page cannot hold is forgotten";
  ASSERT_EQ(list.AddFile(road), AddOutcome::kAdded);
  list.Sort();
  std::vector<std::string> names;
  for (const ListEntry& e : list.entries()) names.push_back(e.entryName);
  EXPECT_EQ(names, (std::vector<std::string>{"GONE.DAT", "MAP.DAT", "OLD.DAT", "\xd0\x94\xd0\x9e\xd0\xa0\xd0\x9e\xd0\x93\xd0\x90.DAT"}))
      << "sorted anew";
  EXPECT_EQ(list.entries()[2].directoryPosition, 8u) << "a carried-over entry stays";

  EXPECT_EQ(list.ChangeCodePage(CodePage::kWestern).size(), 1u) << "back in 1252, the Cyrillic name is refused";
  EXPECT_EQ(list.entries().size(), 3u);
}

TEST(FolderPrefix, TypedTextIsUpperCasedInAsciiOnlyAndBackslashesBecomeSlashes) {
  EXPECT_EQ(NormalizeFolderPrefix("coverage\\lexus"), "COVERAGE/LEXUS");
  EXPECT_EQ(NormalizeFolderPrefix("\xd0\xba\xd0\xb0rta"), "\xd0\xba\xd0\xb0RTA") << "other scripts stay as typed";
  EXPECT_EQ(NormalizeFolderPrefix(""), "");
}

TEST(FolderPrefix, PrefixesThatLeaveTheOutputFolderOrCannotBeFolderNamesAreRefused) {
  for (const char* good : {"", "COVERAGE", "COVERAGE/LEXUS", "A B/C-D_E", "CAF\xc3\x89", ".HIDDEN"}) {
    EXPECT_FALSE(FindFolderPrefixFault(good)) << good;
  }
  // Cyrillic folder names need the Cyrillic code page, since 05.CMP holds them in it.
  EXPECT_FALSE(FindFolderPrefixFault("\xd0\x9a\xd0\x90", CodePage::kCyrillic));
  EXPECT_TRUE(FindFolderPrefixFault("\xd0\x9a\xd0\x90", CodePage::kWestern));
  EXPECT_TRUE(FindFolderPrefixFault("CAF\xc3\x89", CodePage::kCyrillic));
  for (const char* bad : {"/ABS", "..", "A/../B", "./A", "A//B", "A/", "A|B", "C:", "A<B", "A?", "A*", "A\"B", "A.",
                          "A /B", "A\tB"}) {
    EXPECT_TRUE(FindFolderPrefixFault(bad)) << bad;
  }
}

TEST(ControlCharacters, AreEscapedForTheTerminalAndTheRestIsKept) {
  using namespace std::string_literals;
  struct Case {
    std::string text;
    std::string shown;
  } cases[] = {
      {"PLAIN.DAT", "PLAIN.DAT"},
      {"EMPTY.DAT\0"s, "EMPTY.DAT\\x00"},
      {"\x1b]0;title\x07", "\\x1B]0;title\\x07"},
      {"a\r\nb\x7f", "a\\x0D\\x0Ab\\x7F"},
      {"C:\\maps\\x.dat", "C:\\maps\\x.dat"},                // backslashes of Windows paths stay
      {"caf\xc3\xa9 \xd0\x9a", "caf\xc3\xa9 \xd0\x9a"},       // letters beyond ASCII stay
      {"csi\xc2\x9b" "2J", "csi\\u009B2J"},                     // a C1 control some terminals obey
      {"latin1_\xe9\x1b", "latin1_\\xE9\\x1B"},               // bytes that are not UTF-8, shown by their value
      {"cut_\xd0", "cut_\\xD0"},                               // a sequence cut short
      // The edges of each range: 0x1F and 0x7F escaped, 0x20 and 0x7E kept; U+0080 and
      // U+009F escaped, the next one, U+00A0 (a no-break space), kept.
      {"\x1f \x7e\x7f", "\\x1F ~\\x7F"},
      {"\xc2\x80\xc2\x9f\xc2\xa0", "\\u0080\\u009F\xc2\xa0"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeControlCharacters(c.text), c.shown) << c.shown;
}

TEST(FolderPrefix, TheFaultNamesItsKindAndWhatIsAtFault) {
  struct Case {
    const char* prefix;
    PrefixFault kind;
    const char* detail;
  } cases[] = {
      {"/ABS", PrefixFault::kAbsolute, ""},
      {"A\tB", PrefixFault::kControlCharacter, ""},
      {"A\x7f" "B", PrefixFault::kControlCharacter, ""},
      {"A|B", PrefixFault::kForbiddenCharacter, "|"},
      {"C:/X", PrefixFault::kForbiddenCharacter, ":"},
      {"A//B", PrefixFault::kEmptyFolderName, ""},
      {"A/../B", PrefixFault::kLeavesOutputFolder, ".."},
      {"./A", PrefixFault::kLeavesOutputFolder, "."},
      {"OK/NAME. /B", PrefixFault::kEndsInBlankOrDot, "NAME. "},
      {"CAF\xc3\x89/\xd0\x9a", PrefixFault::kNotInCodePage, ""},
  };
  for (const Case& c : cases) {
    const std::optional<FolderPrefixFault> fault = FindFolderPrefixFault(c.prefix);
    ASSERT_TRUE(fault) << c.prefix;
    EXPECT_EQ(fault->kind, c.kind) << c.prefix;
    EXPECT_EQ(fault->detail, c.detail) << c.prefix;
  }
  // The character the code page lacks, named with the code page.
  const std::optional<FolderPrefixFault> cyrillic = FindFolderPrefixFault("CAF\xc3\x89/\xd0\x9a");
  ASSERT_TRUE(cyrillic);
  EXPECT_EQ(cyrillic->encoding, (EncodingFault{false, 0x041A}));
  EXPECT_EQ(cyrillic->codePage, CodePage::kWestern);
}

TEST(IndexType, FollowsTheCompressedEntriesAndTurnsMixedForTwoTypes) {
  struct Case {
    std::vector<std::uint16_t> codes;
    std::int32_t type;
  } cases[] = {
      {{}, 0},
      {{0, 0}, 0},                         // stored entries only
      {{1, 0, 1}, 1},
      {{0, 2}, 2},
      {{0x0202, 0x0302}, 0x0102},          // the BMP and IDX codes are Type 2.X
      {{0x0302, 0x0102, 0x0202}, 0x0102},
      {{1, 2}, kMixedIndexType},
      {{1, 2, 1}, kMixedIndexType},        // mixed stays mixed
      {{2, 0x0102}, kMixedIndexType},
      {{7, 0x0402, 0xFFFF}, 0},            // codes outside the five are not counted
      {{2, 7}, 2},
  };
  for (const Case& c : cases) {
    std::int32_t type = 0;
    for (const std::uint16_t code : c.codes) type = TrackIndexType(type, code);
    EXPECT_EQ(type, c.type) << ::testing::PrintToString(c.codes);
  }
}

TEST(DroppedItems, DirectFilesFirstThenFolderFilesWithoutSubfoldersHiddenIncluded) {
  test::TempDir dir;
  test::WriteFile(dir / "f/b.dat", {1});
  test::WriteFile(dir / "f/.hidden", {1});
  test::WriteFile(dir / "f/sub/deep.dat", {1});
  test::WriteFile(dir / "single.dat", {1});
  const DroppedFiles dropped =
      ExpandDroppedItems({PathText(dir / "f"), PathText(dir / "single.dat"), PathText(dir / "missing")});
  EXPECT_EQ(dropped.files, (std::vector<std::string>{PathText(dir / "single.dat"), PathText(dir / "f" / ".hidden"),
                                                     PathText(dir / "f" / "b.dat")}));
  EXPECT_EQ(dropped.directCount, 1u);
  EXPECT_EQ(dropped.skipped, (std::vector<std::string>{PathText(dir / "missing")}));
  EXPECT_EQ(dropped.subfolders, (std::vector<PassedOverSubfolders>{{PathText(dir / "f"), 1}}));
}

TEST(DroppedItems, APathWithAControlCharacterIsRefusedBeforeTheFileSystemSeesIt) {
  test::TempDir dir;
  test::WriteFile(dir / "f/b.dat", {1});
  test::WriteFile(dir / "single.dat", {1});
  // The system would read "f\0..." as the folder f, and "single.dat\0" as the file.
  const std::string folder = PathText(dir / "f") + std::string(1, '\0') + "junk";
  const std::string file = PathText(dir / "single.dat") + std::string(1, '\0');
  const std::string newline = PathText(dir / "single.dat") + "\n";
  const DroppedFiles dropped = ExpandDroppedItems({folder, file, newline});
  EXPECT_TRUE(dropped.files.empty());
  EXPECT_TRUE(dropped.skipped.empty());
  ASSERT_EQ(dropped.refused.size(), 3u);
  EXPECT_EQ(dropped.refused[0].problem, (SourceProblem{SourceFault::kControlCharacter, folder, 0x00, kDefaultCodePage, {}}));
  EXPECT_EQ(dropped.refused[2].problem, (SourceProblem{SourceFault::kControlCharacter, newline, 0x0A, kDefaultCodePage, {}}));
}

}  // namespace
}  // namespace quor
