// Fuzz target of the chunk decoder for one type code (QUOR_FUZZ_TYPE_CODE, one program per
// type): the input is a part holding the header record (see InputParts), then the data file.
// A record that does not fit the type and a data file that does not decode give quor::Error;
// a data file that decodes gives 64 KiB chunks, the last one shorter, and exactly the
// source length the record names.
#include <algorithm>

#include "engine/chunk_decoder.h"
#include "engine/cmp_format.h"
#include "engine/error.h"
#include "engine/file_io.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using quor::fuzz::Require;
  quor::fuzz::InputParts input({data, size});
  const auto record = input.Next();
  const std::filesystem::path path = quor::fuzz::ScratchFolder() / "DATA.DAT";
  Require(quor::fuzz::WriteScratchFile(path, input.Rest()), "cannot write the data file to the scratch folder");

  try {
    const quor::ChunkDecoder decoder(QUOR_FUZZ_TYPE_CODE, record);
    quor::InputFile file(path);
    const std::uint64_t sourceLength = decoder.header().sourceLength;
    std::uint64_t decoded = 0;
    decoder.Decode(file, [&](std::span<const std::uint8_t> bytes) {
      Require(bytes.size() == std::min<std::uint64_t>(quor::kChunkSize, sourceLength - decoded),
              "a chunk decodes to another length than its place in the source");
      decoded += bytes.size();
    });
    Require(decoded == sourceLength, "a data file decodes to another length than its record names");
  } catch (const quor::Error& e) {
    Require(e.kind() == quor::ErrorKind::kDamagedData, "decoding fails with another error than damage");
  }
  return 0;
}
