// Fuzz target of the whole-folder check ("quor verify"): the input is an output folder in
// parts (see InputParts): the 05.CMP, a source file, then the data files of the index's
// entries in directory order. Every entry is compared with the source when it is not empty.
// Whatever the folder holds, the check reports problems and never throws; on one worker with
// the zlib inflater and on several with the build's fastest it reports the same, in the same order.
#include <map>

#include "engine/format/cmp_format.h"
#include "engine/index/index_file.h"
#include "engine/run/output_check.h"
#include "engine/text/code_page.h"
#include "engine/text/entry_path.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

// Data files written at most, so that an index of many entries stays quick to lay out.
constexpr std::size_t kMaxDataFiles = 16;

}  // namespace

constexpr quor::CodePage kCodePage = quor::kDefaultCodePage;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using quor::fuzz::Require;
  quor::fuzz::ClearScratchFolder();
  const fs::path folder = quor::fuzz::ScratchFolder() / "out";
  const fs::path indexPath = folder / quor::kIndexFileName;
  const fs::path sourcePath = quor::fuzz::ScratchFolder() / "SOURCE";
  quor::fuzz::InputParts input({data, size});
  Require(quor::fuzz::WriteScratchFile(indexPath, input.Next()), "cannot write the index to the scratch folder");
  const auto source = input.Next();
  Require(quor::fuzz::WriteScratchFile(sourcePath, source), "cannot write the source to the scratch folder");

  // Lays the data files out where the entry names put them; names that lead outside the
  // folder, or that the file system refuses, get none, and an entry named like the index does
  // not replace it (the check would then read another index than the one listed here).
  std::map<std::string, fs::path> sources;
  const quor::DirectoryListing listing = quor::IndexReader(indexPath).ReadIndexDirectory();
  for (std::size_t i = 0; i < listing.entries.size() && i < kMaxDataFiles && !input.AtEnd(); ++i) {
    // Data files carry the names as the check reads them: decoded from the index's code page.
    const std::string name = quor::DecodeText(listing.entries[i].name, kCodePage);
    const auto bytes = input.Next();
    const auto path = quor::EntryPathInside(folder, name);
    if (path && *path != indexPath) quor::fuzz::WriteScratchFile(*path, bytes);
    if (!source.empty()) sources[name] = sourcePath;
  }

  const quor::CheckResult result = quor::CheckOutputFolder(folder, kCodePage, sources, 1, quor::DeflateBackendKind::kZlib);
  Require(result.entryNames.size() == listing.entries.size(), "the check counts other entries than the directory lists");
  Require(result.entriesCompared <= result.entryNames.size(), "the check compares more entries than there are");

  const quor::CheckResult parallel = quor::CheckOutputFolder(folder, kCodePage, sources, 3, quor::FastestInflateBackend());
  Require(parallel.entryNames == result.entryNames && parallel.entriesCompared == result.entriesCompared,
          "the check on several workers counts other entries");
  Require(parallel.problems.size() == result.problems.size(), "the check on several workers finds other problems");
  for (std::size_t i = 0; i < result.problems.size(); ++i) {
    Require(parallel.problems[i].entry == result.problems[i].entry &&
                parallel.problems[i].message == result.problems[i].message,
            "the check on several workers reports other problems, or in another order");
  }
  return 0;
}
