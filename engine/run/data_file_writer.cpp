// The writer of one data file.
#include "engine/run/data_file_writer.h"

#include <algorithm>

#include "engine/format/byte_order.h"
#include "engine/format/cmp_format.h"
#include "engine/format/file_header.h"
#include "engine/format/type2x_chunk.h"
#include "engine/storage/folder_handle.h"

namespace quor {

// Creates the data file at once and starts the record with its prefix; the tables can follow only
// in Finish, when every start sector and length is known.
DataFileWriter::DataFileWriter(const FolderHandle& folder, const std::filesystem::path& writeName,
                               std::uint16_t typeCode, std::uint32_t chunkCount, std::uint32_t sourceLength)
    : folder_(folder), writeName_(writeName), data_(folder, writeName), typeCode_(typeCode), sourceLength_(sourceLength) {
  AppendHeaderPrefix(record_, chunkCount, sourceLength);
  startSectors_.reserve(chunkCount);
  lengths_.reserve(chunkCount);
}

void DataFileWriter::Append(std::span<const std::uint8_t> chunk, const EncodedChunk& encoded) {
  // Taken before the chunk is written, so it is the chunk's own start; the division is exact only
  // while the data so far ends on a sector boundary.
  startSectors_.push_back(static_cast<std::uint32_t>(data_.size() / kSectorSize));
  // Equality counts as no gain: a 100-byte chunk coded to 100 bytes is stored.
  if (static_cast<std::size_t>(encoded.codedLength) >= chunk.size()) {
    if (IsType2X(typeCode_) && LooksLikeCompressedType2XChunk(chunk, chunk.size(), chunk.size())) {
      ambiguousStoredChunk_ = true;
    }
    data_.Write(chunk);
    // The 0 keeps lengths_ in step with startSectors_, one value per chunk.
    lengths_.push_back(0);
    return;
  }
  if (IsType2X(typeCode_)) {
    std::uint8_t prefix[kType2XPrefixSize];
    StoreBE16(prefix, static_cast<std::uint16_t>(encoded.codedLength));
    data_.Write(prefix);
  }
  data_.Write(encoded.bytes);
  lengths_.push_back(static_cast<std::uint16_t>(encoded.codedLength));
}

FinishedDataFile DataFileWriter::Finish(InputFile& source, bool storeWhole, const std::atomic<bool>& stop) {
  FinishedDataFile finished;
  // Set only when ambiguity alone forces the copy: with a 5000-byte source, 4096 bytes of data
  // give true, 6144 give false.
  finished.storedForAStoredChunk = ambiguousStoredChunk_ && !storeWhole && data_.size() < sourceLength_;
  // An empty source fails the strict comparison (0 < 0), so it ends as an empty stored file.
  if (!storeWhole && !ambiguousStoredChunk_ && data_.size() < sourceLength_) {
    if (UsesLayoutA(typeCode_)) {
      AppendLayoutATables(record_, startSectors_, lengths_);
    } else {
      AppendLayoutBTables(record_, startSectors_);
    }
    finished.typeCode = typeCode_;
    finished.record = std::move(record_);
    finished.length = data_.size();
    data_.CloseForCommit();
    return finished;
  }

  // Stored whole: the chunks written so far are replaced by the source's bytes.
  data_.Close();
  // The copy reuses the name because the run commits or removes the file by it.
  folder_.Remove(writeName_);
  OutputFile copy(folder_, writeName_);
  std::vector<std::uint8_t> buffer(kChunkSize);
  source.Seek(0);
  for (std::uint64_t left = sourceLength_; left > 0 && !stop.load(std::memory_order_relaxed);) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
    source.ReadExact(std::span(buffer.data(), n));
    copy.Write(std::span(buffer.data(), n));
    left -= n;
  }
  finished.typeCode = kTypeStored;
  // After a stop this may be less than sourceLength_; the run then does not mark the entry done.
  finished.length = copy.size();
  copy.CloseForCommit();
  return finished;
}

}  // namespace quor
