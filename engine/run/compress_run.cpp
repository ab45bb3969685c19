// A run: the scheduler of the chunk pool, the ordered hand-over to the writers, and the commit.
#include "engine/run/compress_run.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "engine/codecs/chunk_encoder.h"
#include "engine/error.h"
#include "engine/format/byte_order.h"
#include "engine/format/cmp_format.h"
#include "engine/index/index_file.h"
#include "engine/run/chunk_pool.h"
#include "engine/run/data_file_writer.h"
#include "engine/storage/file_io.h"
#include "engine/storage/file_stamp.h"
#include "engine/storage/folder_commit.h"
#include "engine/storage/folder_handle.h"
#include "engine/storage/folder_lock.h"
#include "engine/storage/source_file.h"
#include "engine/storage/temporary_names.h"
#include "engine/text/entry_path.h"
#include "engine/text/path_text.h"
#include "engine/text/text_case.h"


namespace quor {

namespace fs = std::filesystem;

// A chunk between the worker that encodes it and the writer of its file. Written tasks go back
// to the run's spares, so that their buffers serve the next chunks.
struct ChunkTask {
  EntryRun* entry = nullptr;
  std::int32_t index = 0;
  std::vector<std::uint8_t> bytes;  // as read from the source
  EncodedChunk encoded;
};

// An entry while the run goes on. Fields fixed by the constructor are read by anyone; the
// others say who writes them.
struct EntryRun {
  // Fixed at planning.
  const PlannedEntry* planned = nullptr;
  std::uint16_t typeCode = 0;  // the run's type, refined by the source's extension
  fs::path dataPath;           // final place of the data file
  fs::path writeName;          // its temporary name in the output folder until the commit
  SourceStamp source;
  std::int32_t chunkCount = 0;
  bool storeWhole = false;     // the entry the unit reads uncompressed under Type 1.0

  // Written by workers (under the run's mutex when opened, under writeMutex later); read by
  // the owner after the workers are joined, and by snapshots through the atomics.
  std::atomic<std::int32_t> chunksDone{0};
  std::atomic<EntryState> state{EntryState::kWaiting};
  bool dataFileCreated = false;  // under writeMutex

  // The open files, between the first chunk taken and the last written.
  std::mutex readMutex;  // one reader of the source at a time
  std::unique_ptr<InputFile> sourceFile;
  std::mutex writeMutex;  // the writer, the chunks waiting for it, and the result
  std::unique_ptr<DataFileWriter> writer;
  std::map<std::int32_t, std::unique_ptr<ChunkTask>> waiting;  // finished out of order
  FinishedDataFile result;
  std::string failure;  // under writeMutex; "FILE: reason"
};

namespace {

std::uint16_t RefineType2X(std::uint16_t typeCode, std::string_view sourceFileName) {
  if (typeCode != kType2X) return typeCode;
  const std::string extension = UpperCase(ExtensionOf(sourceFileName));
  if (extension == ".IDX") return kType2XIdx;
  if (extension == ".BMP") return kType2XBmp;
  return typeCode;
}

std::string MessageOf(const std::exception& e) { return e.what(); }

}  // namespace

class CompressRun::Worker final : public ChunkWorker {
 public:
  explicit Worker(CompressRun& run) : run_(run), encoder_(run.settings_) {}

  bool TakeNext() override {
    EntryRun* entry = nullptr;
    std::int32_t index = 0;
    if (!run_.TakeNextChunk(entry, index)) return false;
    task_ = run_.spareTasks_.Take();
    task_->entry = entry;
    task_->index = index;
    ++run_.workersEncoding_;
    return true;
  }

  void Run() override {
    run_.CompressChunk(*task_, encoder_);
    --run_.workersEncoding_;
    std::vector<std::unique_ptr<ChunkTask>> spent;
    run_.Deliver(std::move(task_), spent);
    run_.spareTasks_.Give(spent);
  }

 private:
  CompressRun& run_;
  ChunkEncoder encoder_;
  std::unique_ptr<ChunkTask> task_;
};

CompressRun::CompressRun(RunPlan plan, const CompressSettings& settings, int workerCount)
    : plan_(std::move(plan)),
      settings_(settings),
      pool_(std::make_unique<ChunkPool>([this] { return std::make_unique<Worker>(*this); }, workerCount)) {
  try {
    const fs::path& folder = plan_.outputFolder;
    // Only what is certainly not there is the run's to create and to remove again: a folder
    // that cannot be examined (a name too long, a parent that may not be searched) is not.
    std::error_code ec;
    for (fs::path f = folder; !f.empty() && fs::status(f, ec).type() == fs::file_type::not_found;
         f = f.parent_path()) {
      createdFolders_.push_back(f);
      if (f == f.parent_path()) break;
    }
    fs::create_directories(folder, ec);
    std::error_code statusError;
    if (!fs::is_directory(folder, statusError)) {
      // A file where the folder should be is named as such, not by the system's "Not a directory".
      const std::error_code& why = ec ? ec : statusError;
      std::error_code existsError;
      const bool inTheWay = fs::exists(folder, existsError) || !why;
      throw Error(ErrorKind::kOpenFailed, PathText(folder), inTheWay ? "not a folder" : why.message(),
                  inTheWay ? std::make_error_code(std::errc::not_a_directory) : why);
    }
    lock_ = FolderLock::Acquire(folder);
    CheckExtendedIndexUnchanged();

    entries_.reserve(plan_.entries.size());
    for (const PlannedEntry& planned : plan_.entries) {
      auto entry = std::make_unique<EntryRun>();
      entry->planned = &planned;
      if (!planned.IsNewFile()) {
        entry->typeCode = planned.carriedTypeCode;
        entry->state = EntryState::kCarriedOver;
        entries_.push_back(std::move(entry));
        continue;
      }
      const std::string sourceName = PathText(planned.sourcePath.filename());
      entry->typeCode = RefineType2X(settings_.typeCode, sourceName);
      entry->storeWhole = settings_.typeCode == kType1 && planned.entryName == kType1StoredEntry;
      entry->source = MeasureSource(planned.sourcePath);
      entry->chunkCount = static_cast<std::int32_t>((entry->source.length + kChunkSize - 1) / kChunkSize);
      totalChunks_ += entry->chunkCount;

      // The data file lies in the entry's folder, named after the source. Until the commit it
      // lies in the output folder itself, under a name of the run: the entry folders are made
      // by the commit, so that a run that ends any other way leaves no folder behind. That name
      // is made of the run's token, so it fits wherever the final name fits.
      entry->dataPath = DataFilePath(folder, planned.entryName, planned.sourcePath);
      entry->writeName = TemporaryPath(lock_->token(), entries_.size());
      entries_.push_back(std::move(entry));
    }
  } catch (...) {
    RemoveWhatTheRunCreated();
    throw;
  }
}

CompressRun::~CompressRun() {
  if (!settled_) Cancel();
}

void CompressRun::Start(std::function<void()> onFinished) { pool_->Start(std::move(onFinished)); }

void CompressRun::SetWorkerCount(int workerCount) { pool_->SetWorkerCount(workerCount); }

bool CompressRun::stopRequested() const { return pool_->stopRequested(); }

bool CompressRun::TakeNextChunk(EntryRun*& entry, std::int32_t& chunkIndex) {
  while (nextEntry_ < entries_.size()) {
    EntryRun& e = *entries_[nextEntry_];
    if (e.state == EntryState::kWaiting) OpenEntry(e);
    if (e.state == EntryState::kRunning && nextChunk_ < e.chunkCount) {
      entry = &e;
      chunkIndex = nextChunk_++;
      return true;
    }
    ++nextEntry_;
    nextChunk_ = 0;
  }
  return false;
}

void CompressRun::OpenEntry(EntryRun& entry) {
  try {
    std::lock_guard writeLock(entry.writeMutex);
    entry.sourceFile = std::make_unique<InputFile>(entry.planned->sourcePath);
    if (entry.sourceFile->size() != entry.source.length) CheckSourceUnchanged(entry.planned->sourcePath, entry.source);
    entry.writer = std::make_unique<DataFileWriter>(lock_->folder(), entry.writeName, entry.typeCode,
                                                    static_cast<std::uint32_t>(entry.chunkCount),
                                                    static_cast<std::uint32_t>(entry.source.length));
    entry.dataFileCreated = true;
    entry.state = EntryState::kRunning;
  } catch (const std::exception& e) {
    FailEntry(entry, MessageOf(e));
    return;
  }
  if (entry.chunkCount == 0) FinishEntry(entry);  // an empty source: an empty data file at once
}

void CompressRun::CompressChunk(ChunkTask& task, ChunkEncoder& encoder) {
  EntryRun& entry = *task.entry;
  try {
    const std::uint64_t offset = std::uint64_t{static_cast<std::uint32_t>(task.index)} * kChunkSize;
    const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(entry.source.length - offset, kChunkSize));
    task.bytes.resize(length);
    {
      std::lock_guard readLock(entry.readMutex);
      if (entry.state != EntryState::kRunning) return;  // failed meanwhile; its chunks are dropped
      entry.sourceFile->ReadAt(offset, task.bytes);
    }
    encoder.Encode(task.bytes, entry.typeCode, task.encoded);
  } catch (const std::exception& e) {
    std::lock_guard writeLock(entry.writeMutex);
    FailEntry(entry, MessageOf(e));
  }
}

void CompressRun::Deliver(std::unique_ptr<ChunkTask> task, std::vector<std::unique_ptr<ChunkTask>>& spent) {
  EntryRun& entry = *task->entry;
  std::lock_guard writeLock(entry.writeMutex);
  if (entry.state != EntryState::kRunning || stopRequested()) {
    spent.push_back(std::move(task));
    return;
  }
  entry.waiting.emplace(task->index, std::move(task));
  try {
    for (auto next = entry.waiting.find(entry.chunksDone); next != entry.waiting.end();
         next = entry.waiting.find(entry.chunksDone)) {
      entry.writer->Append(next->second->bytes, next->second->encoded);
      spent.push_back(std::move(next->second));
      entry.waiting.erase(next);
      entry.chunksDone.fetch_add(1, std::memory_order_release);
    }
    if (entry.chunksDone == entry.chunkCount) FinishEntry(entry);
  } catch (const std::exception& e) {
    FailEntry(entry, MessageOf(e));
  }
}

// Under the entry's writeMutex (or before any chunk of it exists).
void CompressRun::FinishEntry(EntryRun& entry) {
  try {
    CheckSourceUnchanged(entry.planned->sourcePath, entry.source);
    // The source is read to its end, not to the size it said it had: a file that grows, or
    // one whose size the system does not know (/proc), holds more.
    if (entry.sourceFile->HasByteAt(entry.source.length)) {
      throw Error(ErrorKind::kReadFailed, PathText(entry.planned->sourcePath),
                  "holds more than the " + std::to_string(entry.source.length) +
                      " bytes its size says (it grew while being compressed, or the system does not know its size)");
    }
    entry.result = entry.writer->Finish(*entry.sourceFile, entry.storeWhole, pool_->stopRequested());
    entry.writer.reset();
    {
      std::lock_guard readLock(entry.readMutex);
      entry.sourceFile.reset();
    }
    if (!stopRequested()) entry.state = EntryState::kDone;
  } catch (const std::exception& e) {
    FailEntry(entry, MessageOf(e));
  }
}

// Under the entry's writeMutex (or before any chunk of it exists).
void CompressRun::FailEntry(EntryRun& entry, const std::string& message) {
  if (entry.state == EntryState::kFailed) return;
  entry.failure = message;
  entry.waiting.clear();
  entry.writer.reset();
  entry.state = EntryState::kFailed;
  std::lock_guard readLock(entry.readMutex);
  entry.sourceFile.reset();
}

RunSnapshot CompressRun::Snapshot() const {
  RunSnapshot snapshot;
  snapshot.totalChunks = totalChunks_;
  snapshot.entries.reserve(entries_.size());
  for (const auto& entry : entries_) {
    EntryProgress progress;
    progress.chunksDone = entry->chunksDone.load(std::memory_order_acquire);
    progress.chunkCount = entry->chunkCount;
    progress.state = entry->state.load();
    if (progress.state == EntryState::kFailed) {
      std::lock_guard writeLock(entry->writeMutex);
      progress.failure = entry->failure;
      ++snapshot.failures;
    }
    snapshot.chunksDone += progress.chunksDone;
    snapshot.entries.push_back(std::move(progress));
  }
  snapshot.finished = pool_->finished();
  snapshot.workersEncoding = workersEncoding_;
  return snapshot;
}

bool CompressRun::WaitUntilFinished(std::chrono::milliseconds timeout) const {
  return pool_->WaitUntilFinished(timeout);
}

void CompressRun::RequestStop() { pool_->RequestStop(); }

void CompressRun::Commit() {
  try {
    if (!pool_->started() || !pool_->finished() || stopRequested()) {
      throw Error(ErrorKind::kOther, PathText(plan_.outputFolder), "the run has not finished; no index is written");
    }
    pool_->Join();
    std::vector<IndexEntryToWrite> indexEntries;
    std::vector<FileMove> moves;
    for (const auto& entry : entries_) {
      const PlannedEntry& planned = *entry->planned;
      if (!planned.IsNewFile()) {
        indexEntries.push_back({planned.indexName, planned.carriedTypeCode, planned.carriedRecord});
        continue;
      }
      if (entry->state != EntryState::kDone) {
        throw Error(ErrorKind::kOther, planned.entryName, "was not compressed; no index is written");
      }
      indexEntries.push_back({planned.indexName, entry->result.typeCode, entry->result.record});
      moves.push_back({entry->writeName, entry->dataPath.lexically_relative(plan_.outputFolder)});
    }
    CheckExtendedIndexUnchanged();
    const fs::path temporaryIndex = TemporaryPath(lock_->token(), kIndexRole);
    WriteDurableFile(lock_->folder(), temporaryIndex, BuildIndexFile(indexEntries));
    moves.push_back({temporaryIndex, kIndexFileName});
    CommitFolder(lock_->folder(), lock_->token(), moves);
  } catch (...) {
    Cancel();
    throw;
  }
  settled_ = true;
  lock_.reset();
}

void CompressRun::CheckExtendedIndexUnchanged() const {
  if (!plan_.extendedIndex) return;
  std::optional<FileStamp> now;
  if (lock_->folder().KindOf(kIndexFileName) == FileKind::kFile) {
    InputFile index(lock_->folder(), kIndexFileName);
    now = StampOf(index);
  }
  if (now != plan_.extendedIndex) {
    throw Error(ErrorKind::kIndexChanged, PathText(plan_.outputFolder),
                std::string(kIndexFileName) + " changed since it was read; open it again");
  }
}

void CompressRun::Cancel() {
  RequestStop();
  pool_->Join();
  RemoveWhatTheRunCreated();
  settled_ = true;
}

void CompressRun::RemoveWhatTheRunCreated() {
  // A commit that could not be undone left its journal: the files it names (the new 05.CMP
  // among them) tell the next command what to put back, so they stay until it has.
  const bool journalLeft = lock_ && lock_->folder().KindOf(kJournalFileName) != FileKind::kMissing;
  for (const auto& entry : entries_) {
    entry->writer.reset();
    entry->sourceFile.reset();
    if (!entry->dataFileCreated || !lock_ || journalLeft) continue;
    try {
      lock_->folder().Remove(entry->writeName);
    } catch (const Error&) {
      // Nothing more can be done about a file that will not go; the next run removes it.
    }
  }
  if (lock_ && !journalLeft) {
    try {
      lock_->folder().Remove(TemporaryPath(lock_->token(), kIndexRole));
    } catch (const Error&) {
      // As above.
    }
  }
  // Deepest first, and only when empty: a folder the run made holds nothing else. The lock
  // goes before the output folder itself.
  std::sort(createdFolders_.begin(), createdFolders_.end(),
            [](const fs::path& a, const fs::path& b) { return a.native().size() > b.native().size(); });
  for (const fs::path& f : createdFolders_) {
    if (f == plan_.outputFolder) lock_.reset();
    std::error_code ignored;
    fs::remove(f, ignored);  // fails, as it should, when the folder is not empty
  }
  createdFolders_.clear();
  lock_.reset();
}

const std::vector<FolderRepair>& CompressRun::folderRepairs() const {
  static const std::vector<FolderRepair> kNone;
  return lock_ ? lock_->repairs() : kNone;
}

std::vector<EntryResult> CompressRun::Results() const {
  std::vector<EntryResult> results;
  results.reserve(entries_.size());
  for (const auto& entry : entries_) {
    EntryResult r;
    r.entryName = entry->planned->entryName;
    r.sourcePath = entry->planned->sourcePath;
    r.dataPath = entry->dataPath;
    r.typeCode = entry->planned->IsNewFile() ? entry->result.typeCode : entry->typeCode;
    r.sourceLength = entry->source.length;
    r.dataLength = entry->result.length;
    r.chunkCount = entry->chunkCount;
    r.storedForAStoredChunk = entry->result.storedForAStoredChunk;
    if (!entry->planned->IsNewFile()) {
      const std::vector<std::uint8_t>& record = entry->planned->carriedRecord;
      if (const std::optional<fs::path> data = EntryPathInside(plan_.outputFolder, r.entryName)) {
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(*data, ec);
        if (!ec) r.dataLength = size;
      }
      // A stored entry has no record: its data file is its source unchanged.
      if (record.size() >= kHeaderPrefixSize) {
        r.chunkCount = static_cast<std::int32_t>(LoadBE32(record.data() + 4));
        r.sourceLength = LoadBE32(record.data() + 8);
      } else {
        r.sourceLength = r.dataLength;
      }
    }
    results.push_back(std::move(r));
  }
  return results;
}

fs::path CompressRun::IndexPath() const { return plan_.outputFolder / kIndexFileName; }

}  // namespace quor
