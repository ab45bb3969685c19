// Runs the real quor binary for the command-line tests and reads what it leaves behind.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_support.h"

namespace quor::test {

struct CliResult {
  int status = -1;  // exit status, or 128 + the signal that ended it
  std::string out;
  std::string err;
};

class CliTest : public ::testing::Test {
 protected:
  // Runs quor with `args` and waits for it; `environment`, when given, is a NAME=VALUE
  // assignment for that run.
  CliResult Quor(const std::vector<std::string>& args, const std::string& environment = {});

  // Writes a source file under in/ and gives its path.
  std::string Source(const std::string& name, const Bytes& bytes);
  std::string Out() const { return (dir_ / "out").string(); }

  // Every entry of `folder`'s 05.CMP with its bytes decoded through the header record.
  std::vector<std::pair<std::string, Bytes>> Decoded(const std::filesystem::path& folder);

  TempDir dir_;
};


// Starts quor with `args` without waiting for it; gives its process id.
int SpawnQuor(const std::vector<std::string>& args);

// Whether a file of a run's temporary names lies below `folder`.
bool AnyTemporaryFile(const std::filesystem::path& folder);

}  // namespace quor::test
