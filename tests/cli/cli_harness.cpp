// Runs the real quor binary for the command-line tests.
#include "tests/cli/cli_harness.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

#include "engine/chunk_decoder.h"
#include "engine/code_page.h"
#include "engine/temporary_names.h"
#include "index/index_file.h"

extern char** environ;

namespace quor::test {

namespace fs = std::filesystem;

namespace {

std::string Quote(const std::string& arg) {
  std::string q = "'";
  for (const char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

CliResult CliTest::Quor(const std::vector<std::string>& args, const QuorStart& start) {
  std::string command = start.workingFolder.empty() ? std::string() : "cd " + Quote(start.workingFolder.string()) + " && ";
  if (!start.environment.empty()) command += "env " + Quote(start.environment) + " ";
  command += Quote(QUOR_BINARY);
  for (const auto& a : args) command += " " + Quote(a);
  const fs::path in = dir_ / "stdin.txt", out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
  WriteFile(in, Bytes(start.input.begin(), start.input.end()));
  command += " <" + Quote(in.string()) + " >" + Quote(out.string()) + " 2>" + Quote(err.string());
  const int raw = std::system(command.c_str());
  CliResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  const Bytes o = ReadFile(out), e = ReadFile(err);
  r.out.assign(o.begin(), o.end());
  r.err.assign(e.begin(), e.end());
  return r;
}

std::string CliTest::Source(const std::string& name, const Bytes& bytes) {
  const fs::path path = dir_ / "in" / name;
  WriteFile(path, bytes);
  return path.string();
}

std::vector<std::string> CliTest::MakeOutput(const std::string& type, const std::vector<std::string>& extra) {
  const std::vector<std::string> files = {Source("road.dat", RoadRecords(200000, 1)),
                                          Source("Streets.idx", IndexRecords(100000, 2)),
                                          Source("logo.bmp", Bitmap(70000, 3)),
                                          Source("noise.dat", RandomBytes(5000, 4)),
                                          Source("empty.dat", {})};
  std::vector<std::string> args = {"compress", "-t", type, "-o", Out(), "-q"};
  args.insert(args.end(), extra.begin(), extra.end());
  args.insert(args.end(), files.begin(), files.end());
  const CliResult r = Quor(args);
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
    entries.emplace_back(name, DecodeDataFile(e.typeCode, e.record, folder / name));
  }
  return entries;
}

int SpawnQuor(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string binary = QUOR_BINARY;
  argv.push_back(binary.data());
  std::vector<std::string> copies = args;
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv.data(), environ), 0);
  return pid;
}

bool AnyTemporaryFile(const fs::path& folder) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().string().ends_with(kTemporarySuffix)) return true;
  }
  return false;
}

}  // namespace quor::test
