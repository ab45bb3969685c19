// A batch run without a window.
#include "engine/batch_run.h"

#include <system_error>

#include "engine/error.h"
#include "index/index_file.h"

namespace quor {

BatchRun::BatchRun(const RunSettings& settings, std::span<const RunEntry> entries, IndexReader* openedIndex)
    : settings_(settings) {
  TZD_CompressFileThread::SetType1Parameters(settings.maxChars, settings.threshold);
  jobs_.reserve(entries.size());
  for (const RunEntry& entry : entries) {
    if (entry.directoryPosition) {
      if (openedIndex == nullptr) throw Error(ErrorKind::kOther, entry.entryName, "carried over without an opened index");
      jobs_.push_back(TZD_CompressFileThread::CreateCarriedOver(*openedIndex, *entry.directoryPosition));
    } else {
      auto job = TZD_CompressFileThread::Create(entry.sourcePath, settings.outputFolder, entry.entryName, settings.typeCode);
      job->SetGzipMode(settings.gzipMode);
      totalChunks_ += job->ChunkCount();
      jobs_.push_back(std::move(job));
    }
  }
}

BatchRun::~BatchRun() = default;

RunProgress BatchRun::Tick(int jobLimit) {
  RunProgress progress;
  progress.totalChunks = totalChunks_;
  for (const auto& job : jobs_) {
    if (job->CarriedOver()) continue;
    progress.chunksDone += job->ChunksDone();
    if (job->Started() && !job->Finished()) ++progress.running;
  }
  bool allEnded = true;
  for (const auto& job : jobs_) {
    if (job->CarriedOver()) continue;
    if (!job->Started() && progress.running < jobLimit) {
      job->Start();
      ++progress.running;
    }
    if (!job->Started() || !job->Finished()) allEnded = false;
  }
  progress.finished = allEnded;
  return progress;
}

std::vector<RunFailure> BatchRun::Failures() const {
  std::vector<RunFailure> failures;
  for (const auto& job : jobs_) {
    if (job->Finished() && job->Failure()) failures.push_back({job->EntryName(), *job->Failure()});
  }
  return failures;
}

void BatchRun::WriteIndex() {
  std::vector<IndexEntryToWrite> entries;
  entries.reserve(jobs_.size());
  for (const auto& job : jobs_) {
    if (!job->IsDone() || job->Failure()) {
      throw Error(ErrorKind::kOther, job->EntryName(), "is not finished; no index is written");
    }
    entries.push_back({job->EntryName(), job->TypeCode(), job->Header()});
  }
  const std::filesystem::path target = settings_.outputFolder / kIndexFileName;
  std::filesystem::path temporary = target;
  temporary += ".new";
  std::vector<std::uint32_t> offsets;
  std::error_code ec;
  try {
    offsets = WriteIndexFile(temporary, entries);
    std::filesystem::rename(temporary, target, ec);
  } catch (...) {
    std::filesystem::remove(temporary, ec);
    throw;
  }
  if (ec) {
    const std::string reason = ec.message();
    std::filesystem::remove(temporary, ec);
    throw Error(ErrorKind::kWriteFailed, target.string(), reason);
  }
  for (std::size_t i = 0; i < jobs_.size(); ++i) jobs_[i]->SetHeaderOffset(static_cast<std::int32_t>(offsets[i]));
}

void BatchRun::Cancel() {
  for (const auto& job : jobs_) job->StopAndDeleteOutput();
}

}  // namespace quor
