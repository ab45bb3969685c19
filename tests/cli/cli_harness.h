// Runs the real quor binary for the command-line tests and reads what it leaves behind.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/text/code_page.h"
#include "engine/text/path_text.h"
#include "tests/cli/test_process.h"
#include "tests/support/test_support.h"

namespace quor::test {

struct CliResult {
  int status = -1;  // exit status, or 128 + the signal that ended it
  std::string out;
  std::string err;
};

// How a run of quor is started, besides its arguments.
struct QuorStart {
  std::string environment;                // a NAME=VALUE assignment for that run, when given
  std::filesystem::path workingFolder;    // the current folder, when given
  std::string input;                      // what it reads on stdin (nothing by default)
};

class CliTest : public ::testing::Test {
 protected:
  // Runs quor with `args` and waits for it.
  CliResult Quor(const std::vector<std::string>& args, const QuorStart& start = {});

  // Writes a source file under in/ and gives its path.
  std::string Source(const std::string& name, const Bytes& bytes);
  std::string Out() const { return PathText(dir_ / "out"); }
  std::string Path(const std::string& relative) const { return PathText(dir_ / relative); }

  // Compresses a small set of files of every kind from in/ into Out(), with `extra` options;
  // gives the sources. Entries: EMPTY.DAT, NOISE.DAT, ROAD.DAT, BMP/LOGO.BMP, IDX/STREETS.IDX.
  std::vector<std::string> MakeOutput(const std::string& type, const std::vector<std::string>& extra = {});

  // Every entry of `folder`'s 05.CMP, its name read in `codePage`, with its bytes decoded
  // through the header record.
  std::vector<std::pair<std::string, Bytes>> Decoded(const std::filesystem::path& folder,
                                                     CodePage codePage = kDefaultCodePage);

  TempDir dir_;
};


// Starts quor with `args` without waiting for it.
ChildProcess SpawnQuor(const std::vector<std::string>& args, const ProcessSetup& setup = {});

// Whether a file of a run's temporary names lies below `folder`.
bool AnyTemporaryFile(const std::filesystem::path& folder);

}  // namespace quor::test
