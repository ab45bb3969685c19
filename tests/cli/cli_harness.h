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
  // Runs quor with `args` and waits for it.
  CliResult Quor(const std::vector<std::string>& args);

  // Writes a source file under in/ and gives its path.
  std::string Source(const std::string& name, const Bytes& bytes);
  std::string Out() const { return (dir_ / "out").string(); }

  // Every entry of `folder`'s 05.CMP with its bytes decoded through the header record.
  std::vector<std::pair<std::string, Bytes>> Decoded(const std::filesystem::path& folder);

  TempDir dir_;
};


}  // namespace quor::test
