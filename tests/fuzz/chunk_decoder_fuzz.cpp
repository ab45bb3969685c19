// Fuzz target of the chunk decoder for one type code (QUOR_FUZZ_TYPE_CODE, one program per
// type): the input is a part holding the header record (see InputParts), then the data file.
// A record that does not fit the type and a data file that does not decode give quor::Error;
// a data file that decodes gives 64 KiB chunks, the last one shorter, and exactly the
// source length the record names. The data file is decoded with the zlib inflater and with
// the build's fastest one, which must come to the same bytes or the same error.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/codecs/chunk_decoder.h"
#include "engine/error.h"
#include "engine/format/cmp_format.h"
#include "engine/storage/file_io.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

struct Outcome {
  std::vector<std::uint8_t> decoded;
  std::string error;  // empty when the file decoded
};

Outcome DecodeWith(quor::DeflateBackendKind library, std::span<const std::uint8_t> record,
                   const std::filesystem::path& path) {
  using quor::fuzz::Require;
  Outcome outcome;
  try {
    const quor::ChunkDecoder decoder(QUOR_FUZZ_TYPE_CODE, record);
    quor::InputFile file(path);
    quor::DecodeWorkspace workspace(library);
    const std::uint64_t sourceLength = decoder.header().sourceLength;
    decoder.Decode(file, workspace, [&](std::span<const std::uint8_t> bytes) {
      Require(bytes.size() == std::min<std::uint64_t>(quor::kChunkSize, sourceLength - outcome.decoded.size()),
              "a chunk decodes to another length than its place in the source");
      outcome.decoded.insert(outcome.decoded.end(), bytes.begin(), bytes.end());
    });
    Require(outcome.decoded.size() == sourceLength, "a data file decodes to another length than its record names");
  } catch (const quor::Error& e) {
    Require(e.kind() == quor::ErrorKind::kDamagedData, "decoding fails with another error than damage");
    outcome.error = e.what();
  }
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using quor::fuzz::Require;
  quor::fuzz::InputParts input({data, size});
  const auto record = input.Next();
  const std::filesystem::path path = quor::fuzz::ScratchFolder() / "DATA.DAT";
  Require(quor::fuzz::WriteScratchFile(path, input.Rest()), "cannot write the data file to the scratch folder");

  const Outcome zlib = DecodeWith(quor::DeflateBackendKind::kZlib, record, path);
  const Outcome fastest = DecodeWith(quor::FastestInflateBackend(), record, path);
  Require(zlib.error == fastest.error, "the inflaters find other damage, or damage where the other finds none");
  Require(zlib.decoded == fastest.decoded, "the inflaters decode the file to other bytes");
  return 0;
}
