// Puts one entry's chunks into its data file, in chunk order, and builds its header record.
//
// Every chunk starts on a sector boundary. A chunk whose coded length L is not below its own
// length is written unchanged (length value 0); otherwise its coded bytes and fill are written,
// behind a big-endian u16 L for Type 2.X. After the last chunk the start sectors and lengths
// become the tables of the record (layout A or B). A data file that is not smaller than its
// source is replaced by a plain copy with type code 0 and no record; so is a Type 2.X file with
// a stored chunk that a reader would take for a compressed one (a source that holds a Type 2.X
// data file, say), since layout B cannot mark it as stored.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/codecs/chunk_encoder.h"
#include "engine/storage/file_io.h"

namespace quor {

class FolderHandle;

// An entry's data file once its last chunk is in.
struct FinishedDataFile {
  std::uint16_t typeCode = 0;       // 0 when the file was stored whole
  std::vector<std::uint8_t> record;  // the header record; empty when stored whole
  std::uint64_t length = 0;         // the data file's length
  // Stored whole because one of its stored Type 2.X chunks would read back as a compressed one.
  bool storedForAStoredChunk = false;
};

// One writer per entry; one thread at a time uses it (the run hands the writing on in order).
class DataFileWriter {
 public:
  // Creates the new data file `writeName` in `folder`, which must outlive the writer. Throws
  // quor::Error.
  DataFileWriter(const FolderHandle& folder, const std::filesystem::path& writeName, std::uint16_t typeCode,
                 std::uint32_t chunkCount, std::uint32_t sourceLength);

  // Appends the next chunk: `chunk` as read from the source, `encoded` as the encoder left it.
  void Append(std::span<const std::uint8_t> chunk, const EncodedChunk& encoded);

  // After the last chunk: builds the record, or copies `source` whole when the data file did
  // not get smaller than it or `storeWhole` says so. The copy looks at `stop` between chunks;
  // a stopped copy gives an unfinished file that the run removes. Throws quor::Error.
  FinishedDataFile Finish(InputFile& source, bool storeWhole, const std::atomic<bool>& stop);

 private:
  const FolderHandle& folder_;
  std::filesystem::path writeName_;
  OutputFile data_;
  std::uint16_t typeCode_;
  std::uint32_t sourceLength_;
  std::vector<std::uint8_t> record_;
  std::vector<std::uint32_t> startSectors_;
  std::vector<std::uint16_t> lengths_;
  bool ambiguousStoredChunk_ = false;
};

}  // namespace quor
