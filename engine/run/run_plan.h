// What a run is asked to do: the entries of the new 05.CMP in list order, each a new file to
// compress or an entry carried over from the opened index, whose record is held as a value so
// that the run keeps no index open.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/file_stamp.h"

namespace quor {

struct PlannedEntry {
  // The entry name as file names are written here (UTF-8): the data file's path in the output
  // folder.
  std::string entryName;
  // The same name as 05.CMP stores it, in the index's ANSI code page. The factories below set it
  // to `entryName`, which is right for ASCII names; the file list sets it for the others.
  std::string indexName;
  // A new file: the source to compress. Empty for a carried-over entry.
  std::filesystem::path sourcePath;
  // A carried-over entry: its type code and header record as the opened index holds them.
  std::uint16_t carriedTypeCode = 0;
  std::vector<std::uint8_t> carriedRecord;

  bool IsNewFile() const { return !sourcePath.empty(); }

  static PlannedEntry NewFile(std::string entryName, std::filesystem::path sourcePath) {
    std::string indexName = entryName;
    return {std::move(entryName), std::move(indexName), std::move(sourcePath), 0, {}};
  }
  static PlannedEntry CarriedOver(std::string entryName, std::uint16_t typeCode, std::vector<std::uint8_t> record) {
    std::string indexName = entryName;
    return {std::move(entryName), std::move(indexName), {}, typeCode, std::move(record)};
  }
};

struct RunPlan {
  std::filesystem::path outputFolder;
  std::vector<PlannedEntry> entries;
  // When the run extends the output folder's own 05.CMP: that file as it was read. The run
  // commits only onto the same file with the same bytes, so that a run which committed into
  // the folder in between is never undone.
  std::optional<FileStamp> extendedIndex = std::nullopt;
};

}  // namespace quor
