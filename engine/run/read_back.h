// Reading data files back on the chunk pool (chunk_pool.h), for checking an output folder and
// extracting its entries.
//
// The files are taken in list order and their chunks in file order; a ChunkWalk places each
// chunk from the header as it is taken, and whichever worker is free decodes it with its own
// DecodeWorkspace. A file's chunks reach its sink in order: whichever worker brings the chunk
// the file is waiting for hands it on, and the waiting ones behind it. A file ends at its first
// damaged chunk, exactly where a reading on one thread would end, so what a sink is told does
// not depend on the number of workers. A data file is open only while its chunks are under
// way, and memory stays at a few chunks per worker.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "engine/error.h"

#include "engine/run/run_settings.h"

namespace quor {

class FolderHandle;
class InputFile;

// Where the chunks of one data file go. Calls for one file never overlap, and come in order:
// Begin, then Chunk for each chunk, then End once (End alone for a file whose turn never came
// because the reading was stopped).
class DecodedFileSink {
 public:
  virtual ~DecodedFileSink() = default;
  // When the file's turn comes, once its record is parsed and its data file opened: opens what
  // the sink writes to or compares with. May throw quor::Error: the file then ends with it.
  virtual void Begin() {}
  // The next chunk's bytes. May throw quor::Error: the file then ends with it.
  virtual void Chunk(std::span<const std::uint8_t> bytes) = 0;
  // Last, once: `failure` is null when every chunk was decoded and taken and the data file ends
  // after its last chunk; else the first failure (a damaged chunk, a file that cannot be read,
  // an error of the sink itself, or the stop). Must not throw.
  virtual void End(const Error* failure) = 0;
};

// One data file to read back, in an output folder that is reached without following links.
struct FileToReadBack {
  std::uint16_t typeCode = 0;
  std::span<const std::uint8_t> record;  // its header record; must outlive the reading
  const FolderHandle* folder = nullptr;  // must outlive the reading
  std::filesystem::path dataName;        // relative to `folder`
  DecodedFileSink* sink = nullptr;
  // The data file opened beforehand (see folder_snapshot.h), or why it could not be; when
  // neither is given it is opened when its turn comes.
  std::shared_ptr<InputFile> data;
  std::optional<Error> openFailure;
};

// Decodes `files` on `workerCount` workers (1 to kMaxWorkerCount) with inflaters of `library`,
// and returns when every sink has been told its End. `stopRequested`, when given, is asked on
// the calling thread every few milliseconds; once it says yes no more chunks are decoded, and
// files not yet ended end with a failure of kind ErrorKind::kStopped.
void ReadBackFiles(std::span<const FileToReadBack> files, int workerCount,
                   DeflateBackendKind library, const std::function<bool()>& stopRequested = {});

}  // namespace quor
