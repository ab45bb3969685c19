// The compression job.
#include "engine/compress_job.h"

#include <algorithm>
#include <system_error>

#include "engine/byte_order.h"
#include "engine/cmp_format.h"
#include "engine/error.h"
#include "engine/file_header.h"
#include "engine/file_io.h"
#include "engine/gzip_chunk_encoder.h"
#include "engine/text_case.h"
#include "index/index_file.h"

namespace quor {

namespace {

// The Type 1.0 settings in force for the next job created; main thread only.
int Type1MaxChars = 168;
int Type1Threshold = 3;

// Only the general Type 2.X code is refined; other codes come back unchanged. The extension is
// compared in upper case, so "photo.bmp" gives kType2XBmp, and an extension other than these two
// leaves kType2X as it is.
std::uint16_t RefineType2X(std::uint16_t typeCode, std::string_view sourceFileName) {
  if (typeCode != kType2X) return typeCode;
  const std::string extension = UpperCase(ExtensionOf(sourceFileName));
  if (extension == ".IDX") return kType2XIdx;
  if (extension == ".BMP") return kType2XBmp;
  return typeCode;
}

void CopyWholeFile(InputFile& source, OutputFile& target) {
  std::vector<std::uint8_t> buffer(kChunkSize);
  // Execute has already read the source to its end, so the copy must go back to the start. A
  // source of 150,000 bytes is then copied as 65,536, 65,536 and 18,928 bytes; an empty one writes
  // nothing.
  source.Seek(0);
  for (std::uint64_t left = source.size(); left > 0;) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
    source.ReadExact(std::span(buffer.data(), n));
    target.Write(std::span(buffer.data(), n));
    left -= n;
  }
}

}  // namespace

void TZD_CompressFileThread::SetType1Parameters(int maxChars, int threshold) {
  Type1MaxChars = maxChars;
  Type1Threshold = threshold;
}

std::unique_ptr<TZD_CompressFileThread> TZD_CompressFileThread::Create(const std::filesystem::path& sourcePath,
                                                                       const std::filesystem::path& outputFolder,
                                                                       const std::string& entryName,
                                                                       std::uint16_t typeCode) {
  std::unique_ptr<TZD_CompressFileThread> job(new TZD_CompressFileThread);
  job->FCarriedOver = false;
  job->FSourcePath = sourcePath;
  job->FEntryName = entryName;
  // Copied here on the main thread, so that later calls of SetType1Parameters leave this job alone
  // and its own thread need not read the shared settings.
  job->FMaxChars = Type1MaxChars;
  job->FThreshold = Type1Threshold;
  const std::string sourceFileName = sourcePath.filename().string();
  job->FTypeCode = RefineType2X(typeCode, sourceFileName);

  // The data file lies in the entry's folder below the output folder, named after the source.
  const std::filesystem::path entryFolder = (outputFolder / std::filesystem::path(entryName)).parent_path();
  std::error_code ignored;  // a folder that cannot be made shows when Execute creates the file
  std::filesystem::create_directories(entryFolder, ignored);
  job->FOutputPath = entryFolder / UpperCase(sourceFileName);
  job->FWritePath = job->FOutputPath;

  const InputFile source(sourcePath);
  if (source.size() > kMaxSourceLength) {
    throw Error(ErrorKind::kSourceTooLarge, sourcePath.string(),
                "is 4 GiB or larger; the index cannot describe files of that size");
  }
  // Rounds up: 65,536 bytes give 1 chunk, 65,537 give 2 and an empty source gives 0.
  job->FChunkCount = static_cast<std::int32_t>((source.size() + kChunkSize - 1) / kChunkSize);
  return job;
}

// With 0 chunks to do and 0 done, IsDone gives true at once, without a thread to wait for.
std::unique_ptr<TZD_CompressFileThread> TZD_CompressFileThread::CreateCarriedOver(IndexReader& index,
                                                                                  std::uint64_t directoryPosition) {
  IndexEntry entry = index.ReadIndexEntry(directoryPosition);
  std::unique_ptr<TZD_CompressFileThread> job(new TZD_CompressFileThread);
  job->FCarriedOver = true;
  job->FTypeCode = entry.typeCode;
  job->FEntryName = std::move(entry.name);
  job->FHeader = std::move(entry.record);
  // A carried-over job adds nothing to a run's progress.
  job->FChunkCount = 0;
  return job;
}

// The wait must happen here and not in the base class destructor: by then the members that Execute
// works on would already be destroyed.
TZD_CompressFileThread::~TZD_CompressFileThread() { StopAndWait(); }

bool TZD_CompressFileThread::IsDone() {
  if (ChunksDone() != FChunkCount) return false;
  // The last chunk is counted before Execute builds the tables or swaps in the plain copy, so a
  // full count alone does not make FHeader and FTypeCode final.
  if (Started()) WaitFor();
  return true;
}

void TZD_CompressFileThread::StopAndDeleteOutput() {
  if (Started()) StopAndWait();
  // Read only after the wait, because the job's thread sets it. The file removed is the one at
  // FWritePath, so an older file at a different FOutputPath stays.
  if (FOutputCreated) {
    std::error_code ignored;  // nothing more can be done about a file that will not go
    std::filesystem::remove(FWritePath, ignored);
  }
}

std::int32_t TZD_CompressFileThread::CompressChunkGzip(std::span<const std::uint8_t> chunk,
                                                       std::vector<std::uint8_t>& out) {
  // The qualifier is needed: the bare name would find this member function instead.
  return quor::CompressChunkGzip(chunk, out, FGzipMode, FTypeCode, FDeflateCache);
}

std::int32_t TZD_CompressFileThread::EncodeChunk(std::span<const std::uint8_t> chunk, std::vector<std::uint8_t>& out) {
  if (FTypeCode == kType1) {
    // Chunks this short are not worth a pair table; saying "longer than the chunk" stores them.
    if (chunk.size() <= kType1StoreLimit) return static_cast<std::int32_t>(chunk.size()) + 1;
    return FPairEncoder->EncodeChunkPairs(chunk, out, FThreshold, FMaxChars);
  }
  return CompressChunkGzip(chunk, out);
}

void TZD_CompressFileThread::Execute() {
  InputFile source(FSourcePath);
  OutputFile data(FWritePath);
  FOutputCreated = true;

  const std::uint64_t sourceLength = source.size();
  // FChunkCount bounds the loop below and is the total IsDone compares with, so a source that now
  // has another number of chunks is refused.
  if ((sourceLength + kChunkSize - 1) / kChunkSize != static_cast<std::uint64_t>(FChunkCount)) {
    throw Error(ErrorKind::kReadFailed, FSourcePath.string(), "changed its length since it was listed");
  }
  AppendHeaderPrefix(FHeader, static_cast<std::uint32_t>(FChunkCount), static_cast<std::uint32_t>(sourceLength));
  if (FTypeCode == kType1) FPairEncoder = std::make_unique<BytePairEncoder>();

  std::vector<std::uint8_t> chunk(kChunkSize);
  std::vector<std::uint8_t> coded;
  coded.reserve(kChunkSize + 2 * kSectorSize);
  std::vector<std::uint32_t> startSectors;
  std::vector<std::uint16_t> lengths;
  startSectors.reserve(static_cast<std::size_t>(FChunkCount));
  lengths.reserve(static_cast<std::size_t>(FChunkCount));

  std::uint64_t left = sourceLength;
  for (std::int32_t k = 0; k < FChunkCount; ++k) {
    const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(left, kChunkSize));
    const std::span<std::uint8_t> bytes(chunk.data(), length);
    source.ReadExact(bytes);
    left -= length;
    // Noted before the chunk is written. Nothing is lost in the division: coded chunks are
    // zero-filled, and only the last chunk can be shorter than 64 KiB.
    startSectors.push_back(static_cast<std::uint32_t>(data.size() / kSectorSize));

    coded.clear();
    const std::int32_t coded_length = EncodeChunk(bytes, coded);
    if (StopRequested()) break;

    // A 0 in lengths marks a stored chunk. For a full chunk, L = 65,536 stores it and notes 0,
    // while L = 65,535 writes it coded; a noted L is below the chunk's length and so fits 16 bits.
    if (static_cast<std::size_t>(coded_length) >= length) {
      data.Write(bytes);
      lengths.push_back(0);
    } else {
      if (IsType2X(FTypeCode)) {
        std::uint8_t prefix[kType2XPrefixSize];
        StoreBE16(prefix, static_cast<std::uint16_t>(coded_length));
        data.Write(prefix);
      }
      data.Write(coded);
      lengths.push_back(static_cast<std::uint16_t>(coded_length));
    }
    if (StopRequested()) break;
    // Counted only after the write. The release pairs with the acquire in ChunksDone.
    FChunksDone.store(k + 1, std::memory_order_release);
  }
  if (StopRequested()) return;  // the run is being cancelled; the data file will be deleted

  if (UsesLayoutA(FTypeCode)) {
    AppendLayoutATables(FHeader, startSectors, lengths);
  } else {
    AppendLayoutBTables(FHeader, startSectors);
  }

  // data.size() includes zero fill and prefixes, so a small saving in the chunks can still end in
  // a plain copy. An empty source also comes here, since 0 >= 0.
  const bool storeWhole = data.size() >= sourceLength || (FTypeCode == kType1 && FEntryName == kType1StoredEntry);
  data.Close();
  if (storeWhole) {
    FHeader.clear();
    FTypeCode = kTypeStored;
    OutputFile copy(FWritePath);
    CopyWholeFile(source, copy);
    copy.Close();
  }
}

}  // namespace quor
