// The situations of a batch, built with the engine's own writers.
#include "tests/support/batch_situations.h"

#include <gtest/gtest.h>

#include "engine/codecs/deflate_backend.h"
#include "engine/codecs/gzip_chunk_encoder.h"
#include "engine/format/byte_order.h"
#include "engine/format/cmp_format.h"
#include "engine/index/index_file.h"
#include "engine/storage/commit_journal.h"
#include "engine/storage/file_io.h"
#include "engine/storage/file_stamp.h"
#include "engine/storage/folder_handle.h"
#include "engine/storage/temporary_names.h"
#include "tests/support/test_support.h"

namespace quor::test {

namespace {

namespace fs = std::filesystem;

// Builds each batch situation as real files below a scratch folder and pairs it with the single
// refusal, notice or add outcome that a run over those files must show. The table holds functions,
// so nothing reaches the disk until a test calls one with its root. These lay down sources, an
// earlier run's output or a half-done commit through the small helpers, and return what the run is
// to be given. Index, journal and compressed chunk come from the engine's own writers, so the
// files change along with those writers.
fs::path Out(const fs::path& root) { return root / "out"; }

// Creates missing parent folders first and hands the path back, so a situation can write a file
// and list it as a source in one expression.
fs::path Written(const fs::path& path, const Bytes& bytes) {
  fs::create_directories(path.parent_path());
  WriteFile(path, bytes);
  return path;
}

// An output folder that an earlier run left with OLD.DAT, its 05.CMP listing it under `record`.
void EarlierRun(const fs::path& root, const Bytes& record) {
  Written(Out(root) / "OLD.DAT", Text(3000, 7));
  // Neither an empty record nor the XCMP one describes the bytes of OLD.DAT; the entry ties to the
  // data file by name alone.
  WriteIndexFile(Out(root) / kIndexFileName, std::vector<IndexEntryToWrite>{{"OLD.DAT", kType2, record}});
}

// An output folder whose first run died during its commit: its journal names two moves, the
// data file already in place and the new 05.CMP still under its temporary name. The next run
// must undo that commit before it starts, leaving the folder empty.
void InterruptedFirstRun(const fs::path& root) {
  // The journal and the temporary names must share this token, or the moves would name files that
  // are not on disk.
  const std::string token = "0123456789ab";
  Journal journal;
  journal.token = token;
  Written(Out(root) / "EARLY.DAT", Text(3000, 7));
  // The content is not a real index; the journal takes only its size and modification time.
  Written(Out(root) / TemporaryPath(token, kIndexRole), Text(100, 3));
  const FolderHandle folder(Out(root));
  // Both stamps are read back after the files are written, since the journal must carry the sizes
  // and times the disk really shows.
  const FileStamp early = InputFile(folder, "EARLY.DAT").Examine();
  const FileStamp index = InputFile(folder, TemporaryPath(token, kIndexRole)).Examine();
  // The first move counts as done: its temporary file was never created and EARLY.DAT exists. The
  // second is still pending: its temporary file exists and 05.CMP does not.
  journal.moves = {{TemporaryPath(token, 1), "EARLY.DAT", false, early.size, early.modified},
                   {TemporaryPath(token, kIndexRole), kIndexFileName, false, index.size, index.modified}};
  const std::string text = SerializeJournal(journal);
  Written(Out(root) / kJournalFileName, Bytes(text.begin(), text.end()));
}

}  // namespace

Bytes CompressedType2XChunkFillingItsSectors() {
  const auto zlib = MakeDeflateBackend({});
  for (std::size_t zeros = 0; zeros < 400; ++zeros) {
    // Each round swaps one more random byte for a trailing zero while the chunk keeps its full
    // size, so the member shrinks in small steps until its length falls in the window below.
    Bytes chunk = RandomBytes(kChunkSize - zeros, 5);
    chunk.resize(kChunkSize, 0);
    Bytes member;
    const std::int32_t length = CompressChunkGzip(chunk, member, kType2X, *zlib);
    // With the two-byte length in front, 65510 to 65533 gives 65512 to 65535 bytes, which leaves 1
    // to 24 bytes free in 32 sectors of 2048. The upper limit also keeps the length within 16
    // bits.
    if (length < 65510 || length >= 65534) continue;
    Bytes footprint(kType2XPrefixSize);
    StoreBE16(footprint.data(), static_cast<std::uint16_t>(length));
    footprint.insert(footprint.end(), member.begin(), member.end());
    return footprint;
  }
  // Marks the calling test as failed without stopping it, so the caller goes on with an empty
  // chunk.
  ADD_FAILURE() << "no chunk found";
  return {};
}

const std::vector<BatchSituation>& BatchSituations() {
  // Built once, on the first call, and kept until the program ends, so references to its rows stay
  // valid. The functions capture nothing, so a row can be made again under another root.
  static const std::vector<BatchSituation> situations = {
      {"own source in the output folder", "2.0",
       [](const fs::path& root) { return SituationFiles{{Written(Out(root) / "ROAD.DAT", RoadRecords(200000, 1))}, {}}; },
       ReplaceAnswer::kNotAsked, RefusalKind::kSourceWouldBeOverwritten, std::nullopt, std::nullopt},
#ifndef _WIN32  // a link to a folder needs rights a Windows user may lack
      {"own source reached through a link to the output folder", "2.0",
       [](const fs::path& root) {
         Written(Out(root) / "ROAD.DAT", RoadRecords(200000, 1));
         // The output folder must exist by now, which writing ROAD.DAT saw to. The source path
         // then differs in text from the output path though both reach one file.
         fs::create_directory_symlink(Out(root), root / "alias");
         return SituationFiles{{root / "alias" / "ROAD.DAT"}, {}};
       },
       ReplaceAnswer::kNotAsked, RefusalKind::kSourceWouldBeOverwritten, std::nullopt, std::nullopt},
#endif
      {"own source as a hard link", "2.0",
       [](const fs::path& root) {
         Written(Out(root) / "ROAD.DAT", RoadRecords(200000, 1));
         fs::create_directories(root / "in");
         // Folder and letter case both differ from the output file, so only the identity of the
         // file on disk shows that they are the same.
         fs::create_hard_link(Out(root) / "ROAD.DAT", root / "in" / "road.dat");
         return SituationFiles{{root / "in" / "road.dat"}, {}};
       },
       ReplaceAnswer::kNotAsked, RefusalKind::kSourceWouldBeOverwritten, std::nullopt, std::nullopt},
      {"index not opened, kept", "2.0",
       [](const fs::path& root) {
         EarlierRun(root, {});
         // The second member stays empty, meaning no index is opened, which makes the existing
         // 05.CMP one the user has to answer for.
         return SituationFiles{{Written(root / "in" / "new.dat", Text(5000, 2))}, {}};
       },
       ReplaceAnswer::kKeep, RefusalKind::kIndexWouldBeReplaced, std::nullopt, std::nullopt},
      {"index not opened, replaced", "2.0",
       [](const fs::path& root) {
         // Replacing the index drops the entry for OLD.DAT while the file itself stays, hence the
         // expected notice.
         EarlierRun(root, {});
         return SituationFiles{{Written(root / "in" / "new.dat", Text(5000, 2))}, {}};
       },
       ReplaceAnswer::kReplace, std::nullopt, NoticeKind::kDataFileLeftBehind, std::nullopt},
      {"carried entry without its data file", "2.0",
       [](const fs::path& root) {
         EarlierRun(root, {});
         // Removed only after the index is written, so the opened index still lists an entry whose
         // file is gone.
         fs::remove(Out(root) / "OLD.DAT");
         return SituationFiles{{Written(root / "in" / "new.dat", Text(5000, 2))}, Out(root) / kIndexFileName};
       },
       ReplaceAnswer::kNotAsked, std::nullopt, NoticeKind::kCarriedWithoutDataFile, std::nullopt},
      {"carried record without BCMP", "2.0",
       [](const fs::path& root) {
         // Twelve bytes, as long as BCMP and the two four-byte counts that follow it, but with the
         // first letter changed.
         EarlierRun(root, {'X', 'C', 'M', 'P', 0, 0, 0, 0, 0, 0, 0, 0});
         return SituationFiles{{Written(root / "in" / "new.dat", Text(5000, 2))}, Out(root) / kIndexFileName};
       },
       ReplaceAnswer::kNotAsked, std::nullopt, NoticeKind::kCarriedRecordWithoutMagic, std::nullopt},
      {"same entry name replaced", "2.0",
       [](const fs::path& root) {
         // The names differ only in case and the folders differ, so the two sources clash only
         // once they become entry names.
         return SituationFiles{{Written(root / "in" / "a" / "MAP.DAT", Text(4000, 3)),
                                Written(root / "in" / "b" / "map.dat", Text(6000, 4))},
                               {}};
       },
       ReplaceAnswer::kNotAsked, std::nullopt, NoticeKind::kEntryReplaced, std::nullopt},
      {"look-alike chunk stored whole", "2.x",
       [](const fs::path& root) {
         Bytes source = CompressedType2XChunkFillingItsSectors();
         const Bytes text = Text(200000, 6);
         // Text follows the chunk directly, so the look-alike sits at the very start of the source
         // and further chunks come after it.
         source.insert(source.end(), text.begin(), text.end());
         return SituationFiles{{Written(root / "in" / "again.dat", source)}, {}};
       },
       ReplaceAnswer::kNotAsked, std::nullopt, NoticeKind::kStoredWhole, std::nullopt},
#ifndef _WIN32  // no Windows file system holds these names
      {"unusable file name", "2.0",
       [](const fs::path& root) {
         // The rejected file has to come first, because notAdded speaks of the first source;
         // road.dat leaves the run something to compress.
         return SituationFiles{{Written(root / "in" / "A:B.DAT", Text(3000, 8)), Written(root / "in" / "road.dat", Text(5000, 2))},
                               {}};
       },
       ReplaceAnswer::kNotAsked, std::nullopt, std::nullopt, AddOutcome::kUnusableName},
#endif
      {"forbidden file name", "2.0",
       [](const fs::path& root) {
         return SituationFiles{{Written(root / "in" / "loading.kwi", Text(3000, 9)), Written(root / "in" / "road.dat", Text(5000, 2))},
                               {}};
       },
       ReplaceAnswer::kNotAsked, std::nullopt, std::nullopt, AddOutcome::kForbiddenName},
      {"interrupted run's journal in the folder", "2.0",
       [](const fs::path& root) {
         // The folder holds no finished 05.CMP, so no question about replacing one is expected.
         InterruptedFirstRun(root);
         return SituationFiles{{Written(root / "in" / "new.dat", Text(5000, 2))}, {}};
       },
       ReplaceAnswer::kNotAsked, std::nullopt, NoticeKind::kInterruptedCommitUndone, std::nullopt},
  };
  return situations;
}

}  // namespace quor::test
