// The compression job: one entry of a run, compressed chunk by chunk on a thread of its own.
//
// How a source file becomes a data file and a header record:
//   The source is read in chunks of 64 KiB. Each chunk is given to the encoder of the run's
//   type (byte-pair blocks for Type 1.0, one gzip member for Type 2.0 and 2.X), which gives
//   its compressed length L and the coded bytes followed by zero fill up to a sector. A chunk
//   that did not get smaller (L >= its length) is written unchanged; otherwise the coded
//   bytes are written, behind a 2-byte L for Type 2.X. Every chunk starts on a sector
//   boundary of the data file, and the job notes its start sector and L. After the last
//   chunk the notes become the tables of the header record (layout A or B). A data file that
//   is not smaller than its source is replaced by a plain copy with type code 0 and no record.
//
// A carried-over job stands for an entry of an opened 05.CMP: it holds the entry's name, type
// code and header record and never runs; its data file stays as it is.
//
// Threads: the run controller (main thread) creates, starts, polls, stops and frees jobs; the
// job's own thread runs Execute and touches only the job's fields, files and encoder state.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/byte_pair_encoder.h"
#include "engine/gz_writer.h"
#include "engine/job_thread.h"

namespace quor {

class IndexReader;

class TZD_CompressFileThread final : public JobThread {
 public:
  // A new-file job, suspended. Refines Type 2.X by the source's extension (".IDX", ".BMP"),
  // creates the entry's folder under `outputFolder` and measures the source. Throws
  // quor::Error when the source cannot be opened or is 4 GiB or larger.
  static std::unique_ptr<TZD_CompressFileThread> Create(const std::filesystem::path& sourcePath,
                                                        const std::filesystem::path& outputFolder,
                                                        const std::string& entryName, std::uint16_t typeCode);

  // A carried-over job for the directory entry at `directoryPosition` of an opened index.
  // Throws quor::Error when the entry or its record runs past the end of the index.
  static std::unique_ptr<TZD_CompressFileThread> CreateCarriedOver(IndexReader& index, std::uint64_t directoryPosition);

  // The Type 1.0 settings that every job created afterwards copies. Main thread only.
  static void SetType1Parameters(int maxChars, int threshold);

  // Stops a running job and waits for it; a job never started is released without running.
  ~TZD_CompressFileThread() override;

  // True when every chunk is done. When the thread has been started it first waits for it to
  // end, so that the header record and type code are final. Main thread.
  bool IsDone();

  // For a cancelled run: stops a started job, waits for it, then deletes the data file it
  // created, if any. Main thread.
  void StopAndDeleteOutput();

  // Set by the run controller before the start: the gzip mode suffix (see MakeGzipMode).
  void SetGzipMode(std::string mode) { FGzipMode = std::move(mode); }
  // Set by the run controller before the start: where Execute writes the data file, when not
  // at OutputPath() itself. A run writes under temporary names and moves the files into place
  // only once every job has finished, so that a cancelled or failed run loses nothing.
  void SetWritePath(std::filesystem::path path) { FWritePath = std::move(path); }
  const std::filesystem::path& WritePath() const { return FWritePath; }

  // Set by the index writer: where this entry's record lies in the new 05.CMP.
  void SetHeaderOffset(std::int32_t offset) { FHeaderOffset = offset; }

  // Fixed at construction; any thread.
  std::int32_t ChunkCount() const { return FChunkCount; }
  bool CarriedOver() const { return FCarriedOver; }
  const std::string& EntryName() const { return FEntryName; }
  const std::filesystem::path& SourcePath() const { return FSourcePath; }
  const std::filesystem::path& OutputPath() const { return FOutputPath; }
  const std::string& GzipMode() const { return FGzipMode; }
  std::int32_t HeaderOffset() const { return FHeaderOffset; }
  int MaxChars() const { return FMaxChars; }
  int Threshold() const { return FThreshold; }

  // Written by the job's thread after each chunk; any thread may read it while the job runs.
  std::int32_t ChunksDone() const { return FChunksDone.load(std::memory_order_acquire); }

  // Final once IsDone() has given true (or the thread has ended): main thread.
  std::uint16_t TypeCode() const { return FTypeCode; }
  std::span<const std::uint8_t> Header() const { return FHeader; }
  bool OutputCreated() const { return FOutputCreated; }

 private:
  TZD_CompressFileThread() = default;

  void Execute() override;
  // Encodes one chunk into `out` (coded bytes and zero fill) and gives L; L >= the chunk's
  // length means "store the chunk".
  std::int32_t EncodeChunk(std::span<const std::uint8_t> chunk, std::vector<std::uint8_t>& out);
  std::int32_t CompressChunkGzip(std::span<const std::uint8_t> chunk, std::vector<std::uint8_t>& out);

  std::filesystem::path FSourcePath;       // fixed at construction; empty when carried over
  std::int32_t FChunkCount = 0;            // fixed at construction; 0 when carried over
  std::atomic<std::int32_t> FChunksDone{0};  // written by the job's thread, read by the main thread
  std::int32_t FHeaderOffset = 0;          // written by the main thread after the end
  std::uint16_t FTypeCode = 0;             // written by the job's thread; read after IsDone
  std::vector<std::uint8_t> FHeader;       // written by the job's thread; read after IsDone
  std::string FEntryName;                  // fixed at construction
  bool FCarriedOver = false;               // fixed at construction
  std::filesystem::path FOutputPath;       // fixed at construction; empty when carried over
  std::filesystem::path FWritePath;        // written by the main thread before the start
  bool FOutputCreated = false;             // written by the job's thread; read after it ended
  int FMaxChars = 0;                       // fixed at construction
  int FThreshold = 0;                      // fixed at construction
  std::string FGzipMode;                   // written by the main thread before the start

  // Encoder state of the job's thread; never shared with another job. The byte-pair work area
  // is a few hundred KB, so it is made when a Type 1.0 job starts, not for every job of a run
  // (an opened index can carry thousands of entries over).
  std::unique_ptr<BytePairEncoder> FPairEncoder;
  gz::DeflateCache FDeflateCache;
};

}  // namespace quor
