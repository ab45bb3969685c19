// Reading data files back: the taker, the decoding workers and the ordered hand-over to the sinks.
#include "engine/run/read_back.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/codecs/chunk_decoder.h"
#include "engine/error.h"
#include "engine/run/chunk_pool.h"
#include "engine/storage/file_io.h"
#include "engine/storage/folder_handle.h"

namespace quor {

namespace {

constexpr auto kStopPollInterval = std::chrono::milliseconds(20);

// Decoded chunks a file may hold back per worker while they wait for an earlier one: past that
// a worker waits instead of decoding further ahead, so that a slow sink (an extract writing to a
// slow disk) does not have the whole file decoded into memory.
constexpr std::size_t kChunksWaitingPerWorker = 4;

struct FileRead;

// A chunk between the worker that decodes it and its file's sink. It holds the data file open
// until it is handed on, so that a file ends without waiting for its chunks under way.
struct DecodedChunk {
  FileRead* file = nullptr;
  std::shared_ptr<InputFile> data;
  ChunkPlace place;
  std::vector<std::uint8_t> bytes;
  std::optional<Error> failure;
};

// A file while it is read back.
struct FileRead {
  const FileToReadBack* file = nullptr;

  // The taker's, under the pool's lock. The decoder is set at opening and only read after that.
  bool opened = false;
  bool takenAll = false;
  std::unique_ptr<ChunkDecoder> decoder;
  std::shared_ptr<InputFile> data;  // until every chunk is taken
  std::unique_ptr<ChunkWalk> walk;
  std::uint32_t chunkCount = 0;

  // The hand-over, under mutex; `ended` is also read by the taker, to take no more chunks.
  std::mutex mutex;
  std::map<std::uint32_t, std::unique_ptr<DecodedChunk>> waiting;  // decoded out of order
  std::uint32_t handedOn = 0;  // chunks given to the sink; the worker bringing chunk `handedOn` gives it
  std::condition_variable handedOnChanged;  // for workers waiting until fewer chunks wait
  std::atomic<bool> ended{false};

  // Tells the sink its end, once (under mutex, or before any chunk of the file is taken).
  void End(const Error* failure) {
    if (ended) return;
    ended = true;
    waiting.clear();
    handedOnChanged.notify_all();
    file->sink->End(failure);
  }
};

class ReadBack {
 public:
  ReadBack(std::span<const FileToReadBack> files, int workerCount, DeflateBackendKind library)
      : library_(library), maxWaiting_(kChunksWaitingPerWorker * static_cast<std::size_t>(workerCount)) {
    files_.reserve(files.size());
    for (const FileToReadBack& f : files) {
      files_.push_back(std::make_unique<FileRead>());
      files_.back()->file = &f;
    }
  }

  // Under the pool's lock: the next chunk, opening files as it reaches them.
  bool TakeNext(DecodedChunk& chunk) {
    while (next_ < files_.size()) {
      FileRead& f = *files_[next_];
      if (!f.opened) Open(f);
      if (!f.takenAll && !f.ended) {
        chunk.file = &f;
        chunk.data = f.data;
        chunk.place = f.walk->Next();
        // Past a chunk the header misplaces, the places mean nothing: it ends the file.
        f.takenAll = f.walk->AtEnd() || !chunk.place.misplaced.empty();
        if (f.takenAll) f.data.reset();
        return true;
      }
      f.data.reset();
      ++next_;
    }
    return false;
  }

  void Decode(DecodedChunk& chunk, DecodeWorkspace& workspace) {
    chunk.failure.reset();
    try {
      chunk.file->decoder->DecodeChunk(chunk.place, *chunk.data, workspace, chunk.bytes);
    } catch (const Error& e) {
      chunk.failure = e;
    }
  }

  // Hands `chunk` to its file's sink in order; `spent` receives the chunks done with. The worker
  // that brings the chunk the file waits for hands it on, and those waiting behind it, outside
  // the lock; the others leave theirs waiting and go back to decoding instead of queueing behind
  // a write, up to a few chunks ahead.
  void Deliver(std::unique_ptr<DecodedChunk> chunk, std::vector<std::unique_ptr<DecodedChunk>>& spent) {
    FileRead& f = *chunk->file;
    std::unique_lock lock(f.mutex);
    if (f.ended) {
      chunk->data.reset();
      spent.push_back(std::move(chunk));
      return;
    }
    const std::uint32_t index = chunk->place.index;
    f.waiting.emplace(index, std::move(chunk));
    if (index != f.handedOn) {
      // A worker holds one chunk at a time and waits here only once it has left it: the worker
      // holding the chunk the file waits for does not wait, and hands on those behind it once
      // it is done, so this wait ends.
      f.handedOnChanged.wait(lock, [&] { return f.ended || f.waiting.size() <= maxWaiting_; });
      return;
    }
    for (auto next = f.waiting.find(f.handedOn); !f.ended && next != f.waiting.end();
         next = f.waiting.find(f.handedOn)) {
      std::unique_ptr<DecodedChunk> ready = std::move(next->second);
      f.waiting.erase(next);
      lock.unlock();
      std::optional<Error> failure;
      const bool last = ready->place.index + 1 == f.chunkCount;
      try {
        if (ready->failure) throw *ready->failure;
        f.file->sink->Chunk(ready->bytes);
        if (last) f.decoder->CheckEnd(ready->place.offset + ready->place.span, *ready->data);
      } catch (const Error& e) {
        failure = e;
      }
      ready->data.reset();
      lock.lock();
      ++f.handedOn;
      f.handedOnChanged.notify_all();
      if (failure) {
        f.End(&*failure);
      } else if (last) {
        f.End(nullptr);
      }
      spent.push_back(std::move(ready));
    }
  }

  // After the workers have stopped: every file not ended is told so.
  void EndTheRest(const Error& why) {
    for (const auto& f : files_) {
      std::lock_guard lock(f->mutex);
      f->End(&why);
    }
  }

  DeflateBackendKind library() const { return library_; }

  SpareTasks<DecodedChunk> spareChunks;  // handed on, with their buffers for the next chunks

 private:
  void Open(FileRead& f) {
    f.opened = true;
    try {
      f.decoder = std::make_unique<ChunkDecoder>(f.file->typeCode, f.file->record);
      if (f.file->openFailure) throw *f.file->openFailure;
      f.data = f.file->data ? f.file->data : std::make_shared<InputFile>(*f.file->folder, f.file->dataName);
      f.file->sink->Begin();
      f.walk = std::make_unique<ChunkWalk>(*f.decoder, f.data->size());
      f.chunkCount = f.walk->chunkCount();
      if (f.walk->AtEnd()) {
        f.decoder->CheckEnd(0, *f.data);
        f.End(nullptr);
      }
    } catch (const Error& e) {
      f.End(&e);
    }
  }

  DeflateBackendKind library_;
  std::size_t maxWaiting_;  // chunks a file holds back, at most
  std::vector<std::unique_ptr<FileRead>> files_;
  std::size_t next_ = 0;  // the taker's file, under the pool's lock
};

class ReadBackWorker final : public ChunkWorker {
 public:
  explicit ReadBackWorker(ReadBack& readBack) : readBack_(readBack), workspace_(readBack.library()) {}

  bool TakeNext() override {
    if (!chunk_) chunk_ = readBack_.spareChunks.Take();
    return readBack_.TakeNext(*chunk_);
  }

  void Run() override {
    readBack_.Decode(*chunk_, workspace_);
    std::vector<std::unique_ptr<DecodedChunk>> spent;
    readBack_.Deliver(std::move(chunk_), spent);
    readBack_.spareChunks.Give(spent);
  }

 private:
  ReadBack& readBack_;
  DecodeWorkspace workspace_;
  std::unique_ptr<DecodedChunk> chunk_;
};

}  // namespace

void ReadBackFiles(std::span<const FileToReadBack> files, int workerCount, DeflateBackendKind library,
                   const std::function<bool()>& stopRequested) {
  ReadBack readBack(files, workerCount, library);
  {
    ChunkPool pool([&readBack] { return std::make_unique<ReadBackWorker>(readBack); }, workerCount);
    pool.Start();
    while (!pool.WaitUntilFinished(kStopPollInterval)) {
      if (stopRequested && stopRequested()) pool.RequestStop();
    }
    pool.Join();
  }
  readBack.EndTheRest(Error(ErrorKind::kStopped, "stopped before it was read to its end"));
}

}  // namespace quor
