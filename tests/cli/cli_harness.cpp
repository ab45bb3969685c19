// Runs the real quor binary for the command-line tests.
#include "tests/cli/cli_harness.h"

#include "engine/codecs/chunk_decoder.h"
#include "engine/index/index_file.h"
#include "engine/storage/temporary_names.h"
#include "engine/text/code_page.h"
#include "engine/text/path_text.h"

namespace quor::test {

namespace fs = std::filesystem;

namespace {

// Runs the quor binary as a child process and turns what it leaves in a test's temporary folder
// into values a test can compare. Quor gives the child files for its standard streams and reads
// the two output files back once it has ended. MakeOutput uses Source and Quor to build a
// compressed folder, which Decoded reads through the engine's own index reader and decoder, not
// through the binary. SpawnQuor hands over the running process instead.
std::string OutputText(const fs::path& file) {
  const Bytes bytes = ReadFile(file);
  std::string text(bytes.begin(), bytes.end());
#ifdef _WIN32
  // Text written to stdout and stderr there ends its lines with CR LF.
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
#endif
  return text;
}

}  // namespace

CliResult CliTest::Quor(const std::vector<std::string>& args, const QuorStart& start) {
  ProcessSetup setup;
  setup.environment = start.environment;
  setup.workingFolder = start.workingFolder;
  setup.input = dir_ / "stdin.txt";
  setup.output = dir_ / "stdout.txt";
  setup.error = dir_ / "stderr.txt";
  // Written even when the input is empty, so the child finds the end of its stdin at once.
  WriteFile(setup.input, Bytes(start.input.begin(), start.input.end()));
  CliResult r;
  r.status = RunProcess(PathFromText(QUOR_BINARY), args, setup);
  r.out = OutputText(setup.output);
  r.err = OutputText(setup.error);
  return r;
}

std::string CliTest::Source(const std::string& name, const Bytes& bytes) {
  const fs::path path = dir_ / "in" / PathFromText(name);
  WriteFile(path, bytes);
  return PathText(path);
}

std::vector<std::string> CliTest::MakeOutput(const std::string& type, const std::vector<std::string>& extra) {
  const std::vector<std::string> files = {Source("road.dat", RoadRecords(200000, 1)),
                                          Source("Streets.idx", IndexRecords(100000, 2)),
                                          Source("logo.bmp", Bitmap(70000, 3)),
                                          Source("noise.dat", RandomBytes(5000, 4)),
                                          Source("empty.dat", {})};
  std::vector<std::string> args = {"compress", "-t", type, "-o", Out(), "-q"};
  args.insert(args.end(), extra.begin(), extra.end());
  // The sources come last, so an option in `extra` that takes a value must bring that value along.
  args.insert(args.end(), files.begin(), files.end());
  const CliResult r = Quor(args);
  // Non-fatal checks, because ASSERT_* needs a function that returns void; the sources are
  // returned even after a failed run.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "") << "-q prints nothing";
  EXPECT_EQ(r.err, "") << "no progress when stderr is not a terminal";
  return files;
}

std::vector<std::pair<std::string, Bytes>> CliTest::Decoded(const fs::path& folder, CodePage codePage) {
  IndexReader reader(folder / "05.CMP");
  const DirectoryListing listing = reader.ReadIndexDirectory();
  EXPECT_FALSE(listing.damage);
  std::vector<std::pair<std::string, Bytes>> entries;
  for (const DirectoryEntry& d : listing.entries) {
    const IndexEntry e = reader.ReadIndexEntry(d.position);
    const std::string name = DecodeText(e.name, codePage);
    // The decoded name is also the data file's path below `folder`, so a wrong code page looks for
    // another file.
    entries.emplace_back(name, DecodeDataFile(e.typeCode, e.record, folder / PathFromText(name)));
  }
  return entries;
}

ChildProcess SpawnQuor(const std::vector<std::string>& args, const ProcessSetup& setup) {
  return ChildProcess(PathFromText(QUOR_BINARY), args, setup);
}

bool AnyTemporaryFile(const fs::path& folder) {
  std::error_code ec;
  // With `ec`, a missing folder or a failed step ends the search instead of throwing.
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (PathText(it->path()).ends_with(kTemporarySuffix)) return true;
  }
  return false;
}

}  // namespace quor::test
