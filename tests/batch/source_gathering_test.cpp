// Gathering a run's sources: a source the user named that cannot be taken refuses the run,
// whatever the reason, and names it with the reason; a file found in a named folder that
// cannot be taken is passed over with a note; what was given empty is named, not the output
// folder.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <functional>

#include "batch/source_gathering.h"
#include "engine/text/path_text.h"
#include "list/file_list.h"
#include "tests/support/test_support.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

// The words become part of the expected lines in the table below, so changing one here means
// changing it there. With no default case, a compiler can warn about an enumerator left out.
std::string KindName(SourceRefusalKind kind) {
  switch (kind) {
    case SourceRefusalKind::kNamedSource: return "named";
    case SourceRefusalKind::kFolderPrefix: return "prefix";
    case SourceRefusalKind::kFilesFrom: return "files-from";
    case SourceRefusalKind::kIndex: return "index";
    case SourceRefusalKind::kEmptyFolder: return "empty folder";
    case SourceRefusalKind::kEmptyFilesFrom: return "empty files-from";
    case SourceRefusalKind::kNothingToCompress: return "nothing";
  }
  return "?";
}

std::string FaultName(SourceFault fault) {
  switch (fault) {
    case SourceFault::kMissing: return "missing";
    case SourceFault::kUnreadable: return "unreadable";
    case SourceFault::kFolderUnreadable: return "folder unreadable";
    case SourceFault::kFifo: return "fifo";
    case SourceFault::kDevice: return "device";
    case SourceFault::kSocket: return "socket";
    case SourceFault::kNotRegularFile: return "not regular";
    case SourceFault::kControlCharacter: return "control";
    case SourceFault::kNotUtf8: return "not utf-8";
    case SourceFault::kNotInCodePage: return "not in code page";
    case SourceFault::kSeparatorInName: return "separator";
    case SourceFault::kForbiddenName: return "forbidden";
  }
  return "?";
}

// `path` below `dir` as the table writes it, with "/" between names: a folder found in a named
// one is joined with the system's separator, which on Windows is "\\".
std::string Relative(const std::string& path, const fs::path& dir) {
  // The character after the base must be a separator, or a sibling would be cut too: with the base
  // "/t/x", "/t/x/a" becomes "a" but "/t/x1/a" stays whole. Text that is no path below `dir`, such
  // as the prefix "a/../..", also comes back unchanged.
  const std::string base = PathText(dir);
  if (path.size() <= base.size() || path.rfind(base, 0) != 0 || (path[base.size()] != '/' && path[base.size()] != '\\')) {
    return path;
  }
  std::string rest = path.substr(base.size() + 1);
#ifdef _WIN32
  std::replace(rest.begin(), rest.end(), '\\', '/');
#endif
  return rest;
}

// A problem as one line: its fault, the character at fault and the code page where they are
// the reason, and its path relative to `dir`.
std::string Show(const SourceProblem& p, const fs::path& dir) {
  std::string text = FaultName(p.fault);
  // Just these four faults are about a single character. For the others `character` stays out of
  // the line, where its default 0 would read as a real " 0000".
  if (p.fault == SourceFault::kNotInCodePage || p.fault == SourceFault::kNotUtf8 ||
      p.fault == SourceFault::kControlCharacter || p.fault == SourceFault::kSeparatorInName) {
    char code[16];
    // At least four hex digits: a newline gives " 000A", the Cyrillic U+0414 gives " 0414". A
    // blank, at most eight digits for a 32-bit value and the closing zero fit well within the 16
    // bytes.
    std::snprintf(code, sizeof code, " %04X", static_cast<unsigned>(p.character));
    text += code;
  }
  if (p.fault == SourceFault::kNotInCodePage) text += " cp" + std::to_string(NumberOf(p.codePage));
  return text + " " + Relative(p.path, dir);
}

// Refusals come first and then the notes, each group in the order it was gathered. The result is
// compared whole with `said`, so an extra, absent or reordered line fails the case.
std::vector<std::string> Shown(const GatheredSources& g, const fs::path& dir) {
  std::vector<std::string> lines;
  const auto relative = [&](const std::string& path) { return Relative(path, dir); };
  for (const SourceRefusal& r : g.refusals) {
    std::string line = "refused " + KindName(r.kind);
    // The other kinds are told by their text alone. Printing their problem as well would mislead,
    // since an unfilled SourceProblem starts out as kMissing.
    if (r.kind == SourceRefusalKind::kNamedSource || r.kind == SourceRefusalKind::kFilesFrom ||
        r.kind == SourceRefusalKind::kIndex) {
      line += ": " + Show(r.problem, dir);
    }
    if (!r.text.empty()) line += ": " + relative(r.text);
    lines.push_back(line);
  }
  for (const SourceNote& n : g.notes) {
    switch (n.kind) {
      case SourceNoteKind::kPassedOver: lines.push_back("passed over: " + Show(n.problem, dir)); break;
      case SourceNoteKind::kSubfoldersPassedOver:
        // The count follows the folder it was found in: "mixed" holding the one folder "sub" gives
        // "subfolders: mixed 1".
        lines.push_back("subfolders: " + relative(n.text) + " " + std::to_string(n.count));
        break;
      case SourceNoteKind::kGivenTwice: lines.push_back("twice: " + relative(n.text)); break;
      case SourceNoteKind::kReplaced:
        // `other` is the source that lost its place and `text` the one now listed under the entry
        // name.
        lines.push_back("replaced: " + relative(n.other) + " by " + relative(n.text) + " as " + n.entryName);
        break;
    }
  }
  return lines;
}

SourceRequest Named(std::vector<std::string> items) {
  SourceRequest request;
  request.items = std::move(items);
  return request;
}

TEST(GatherSources, NamedSourcesThatCannotBeTakenRefuseTheRunAndFolderFilesArePassedOver) {
  test::TempDir dir;
  // Creates the file as a side effect and returns its path as text, so a request can write and
  // name a source in one step. Some cases call it just for the file.
  const auto file = [&](const std::string& relative) {
    test::WriteFile(dir / relative, test::Text(100, 1));
    return PathText(dir / relative);
  };
  // The first letter, bytes D0 94, is U+0414, which is the 0414 in the expected lines. It is the
  // first character cp1252 lacks, and the report stops there.
  const std::string cyrillicName = "\xd0\x94\xd0\x9e\xd0\xa0\xd0\x9e\xd0\x93\xd0\x90.dat";  // ДОРОГА.dat
  struct Case {
    const char* what;
    // A function, so that a case's files are written when its turn comes, not while the table is
    // built. All cases share one folder and nothing is removed between them, so a name meant to be
    // missing, such as gone.dat, must not be created by any case.
    std::function<SourceRequest()> request;
    CodePage codePage;
    std::vector<std::string> said;     // refusals, then notes
    std::vector<std::string> entries;  // the new files listed
  };
  std::vector<Case> cases = {
      {"all good", [&] { return Named({file("a/road.dat"), file("a/x.idx")}); }, CodePage::kWestern, {},
       {"ROAD.DAT", "IDX/X.IDX"}},
      {"a named file the code page cannot hold",
       [&] { return Named({file("a/road.dat"), file("cp/" + cyrillicName)}); }, CodePage::kWestern,
       {"refused named: not in code page 0414 cp1252 cp/" + cyrillicName}, {"ROAD.DAT"}},
      {"the same name in the code page that holds it",
       [&] { return Named({file("cp/" + cyrillicName)}); }, CodePage::kCyrillic, {},
       {"\xd0\x94\xd0\x9e\xd0\xa0\xd0\x9e\xd0\x93\xd0\x90.DAT"}},
      {"a named forbidden name", [&] { return Named({file("a/road.dat"), file("f/Loading.kwi")}); },
       CodePage::kWestern, {"refused named: forbidden f/Loading.kwi"}, {"ROAD.DAT"}},
      {"a named missing file", [&] { return Named({PathText(dir / "gone.dat"), file("a/road.dat")}); },
       CodePage::kWestern, {"refused named: missing gone.dat"}, {"ROAD.DAT"}},
      {"a control character in a named path",
       [&] { return Named({file("a/road.dat"), PathText(dir / "a/road.dat") + "\n"}); }, CodePage::kWestern,
       {"refused named: control 000A a/road.dat\n"}, {"ROAD.DAT"}},
      {"every named one said, in the order given",
       [&] {
         // The missing gone.dat is expected ahead of f/05.cmp although it is given after it. The
         // FIFO case below shows the same: what is wrong with the file itself is told before what
         // is wrong with a name.
         return Named({file("f/05.cmp"), PathText(dir / "gone.dat"), file("cp/" + cyrillicName)});
       },
       CodePage::kWestern,
       {"refused named: missing gone.dat", "refused named: forbidden f/05.cmp",
        "refused named: not in code page 0414 cp1252 cp/" + cyrillicName},
       {}},
      {"the same files found in a named folder are passed over",
       [&] {
         // The folder is named, not its files, so the two bad names become notes and road.dat is
         // still taken. deep.dat is absent from the entries: a subfolder is counted, not entered.
         file("mixed/road.dat");
         file("mixed/LOADING.KWI");
         file("mixed/" + cyrillicName);
         file("mixed/sub/deep.dat");
         return Named({PathText(dir / "mixed")});
       },
       CodePage::kWestern,
       {"subfolders: mixed 1", "passed over: forbidden mixed/LOADING.KWI",
        "passed over: not in code page 0414 cp1252 mixed/" + cyrillicName},
       {"ROAD.DAT"}},
      {"a named empty folder with nothing else", [&] {
         fs::create_directories(dir / "empty");
         return Named({PathText(dir / "empty")});
       },
       CodePage::kWestern, {"refused empty folder: empty"}, {}},
      {"an empty folder beside a file is no refusal",
       [&] {
         // The folder may already be there from the case before, which create_directories accepts.
         fs::create_directories(dir / "empty");
         return Named({PathText(dir / "empty"), file("a/road.dat")});
       },
       CodePage::kWestern, {}, {"ROAD.DAT"}},
      {"a folder whose files are all passed over",
       [&] { return Named({PathText(dir / (file("only/loading.kwi"), "only"))}); }, CodePage::kWestern,
       {"refused nothing", "passed over: forbidden only/loading.kwi"}, {}},
      {"an empty files-from", [&] {
         test::WriteFile(dir / "list.txt", {});
         SourceRequest r;
         r.filesFrom = PathText(dir / "list.txt");
         return r;
       },
       CodePage::kWestern, {"refused empty files-from: list.txt"}, {}},
      {"files-from lines are named sources",
       [&] {
         // One line ends in "\n" and the other in "\r\n". The expected path has no trailing 000D,
         // so the carriage return must count as part of the line end.
         const std::string lines = file("a/road.dat") + "\n" + PathText(dir / "gone.dat") + "\r\n";
         test::WriteFile(dir / "list.txt", test::Bytes(lines.begin(), lines.end()));
         SourceRequest r;
         r.filesFrom = PathText(dir / "list.txt");
         return r;
       },
       CodePage::kWestern, {"refused named: missing gone.dat"}, {"ROAD.DAT"}},
      {"a missing files-from", [&] {
         // road.dat is good, yet no entry is expected: an unreadable files-from stops the
         // gathering before named items are listed, unlike a bad named source, which leaves the
         // good ones in the list.
         SourceRequest r = Named({file("a/road.dat")});
         r.filesFrom = PathText(dir / "nope.txt");
         return r;
       },
       CodePage::kWestern, {"refused files-from: missing nope.txt"}, {}},
      {"a missing index to extend", [&] {
         SourceRequest r = Named({file("a/road.dat")});
         r.openIndex = dir / "card" / "05.CMP";
         return r;
       },
       CodePage::kWestern, {"refused index: missing card/05.CMP"}, {}},
      {"a prefix that leaves the output folder is said before anything is read",
       [&] {
         // Three things are wrong here, the item, the files-from and the prefix, and just the
         // prefix may be reported.
         SourceRequest r = Named({PathText(dir / "gone.dat")});
         r.folderPrefix = "a/../..";
         r.filesFrom = PathText(dir / "nope.txt");
         return r;
       },
       CodePage::kWestern, {"refused prefix: a/../.."}, {}},
      {"a file given twice, and one replacing another of its entry name",
       [&] { return Named({file("a/road.dat"), file("a/road.dat"), file("b/ROAD.DAT")}); }, CodePage::kWestern,
       {"twice: a/road.dat", "replaced: a/road.dat by b/ROAD.DAT as ROAD.DAT"}, {"ROAD.DAT"}},
  };
#ifndef _WIN32  // no Windows file system holds these names, nor FIFOs
  cases.push_back({"a named name that is not UTF-8, one with a drive separator, a FIFO",
                   [&] {
                     // Opening a FIFO for reading can wait forever for a writer, so this case
                     // would hang if the source were opened before its kind was checked.
                     mkfifo(PathText(dir / "feed.dat").c_str(), 0600);
                     return Named({file("n/\xff.dat"), file("n/a:b.dat"), PathText(dir / "feed.dat")});
                   },
                   CodePage::kWestern,
                   {"refused named: fifo feed.dat", "refused named: not utf-8 00FF n/\xff.dat",
                    "refused named: separator 003A n/a:b.dat"},
                   {}});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FileList list(c.codePage);
    // The request runs before GatherSources is entered, so the case's files are in place by then.
    const GatheredSources gathered = GatherSources(c.request(), list);
    EXPECT_EQ(Shown(gathered, dir.path()), c.said);
    std::vector<std::string> entries;
    for (const ListEntry& e : list.entries()) entries.push_back(e.entryName);
    EXPECT_EQ(entries, c.entries);
    bool passedOver = false;
    // `allTaken` turns false for a passed-over file alone. Subfolder, duplicate and replacement
    // notes leave it true, and so do refusals: the case with gone.dat expects true, the "mixed"
    // folder false.
    for (const SourceNote& n : gathered.notes) passedOver |= n.kind == SourceNoteKind::kPassedOver;
    EXPECT_EQ(gathered.allTaken, !passedOver);
  }
}

}  // namespace
}  // namespace quor
