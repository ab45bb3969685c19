// The pieces of text the command line builds: JSON strings that stay valid whatever the
// bytes, and the "did you mean" of a mistyped command.
#include <gtest/gtest.h>

#include "cli/report.h"
#include "cli/usage.h"
#include "tests/support/json_check.h"

namespace quor::cli {
namespace {

TEST(JsonCheck, TellsJsonFromWhatIsNot) {
  for (const char* good : {"{}", "[]", "{\"a\": [1, -2.5e3, true, false, null, \"\\u00e9\\n\"]}", " \"\xc3\x89\" "}) {
    EXPECT_EQ(test::JsonProblem(good), "") << good;
  }
  for (const char* bad : {"", "{", "{\"a\" 1}", "[1,]", "[01]", "\"a\x01\"", "\"\xe9\"", "\"\\x\"", "{} {}", "nul"}) {
    EXPECT_NE(test::JsonProblem(bad), "") << bad;
  }
}

TEST(JsonString, IsValidJsonAndKeepsEveryCharacterItCan) {
  const struct {
    const char* text;
    const char* json;
  } cases[] = {
      {"ROAD.DAT", "\"ROAD.DAT\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"tab\there\x01", "\"tab\\u0009here\\u0001\""},
      {"\xc3\x89.DAT \xd0\x96", "\"\xc3\x89.DAT \xd0\x96\""},    // UTF-8 passes as it is
      {"\xc2\x81", "\"\xc2\x81\""},                              // a C1 control character, valid JSON
      {"latin1_\xe9.dat", "\"latin1_\xef\xbf\xbd.dat\""},        // a byte that is not UTF-8: U+FFFD
      {"cut_\xd0", "\"cut_\xef\xbf\xbd\""},
  };
  for (const auto& c : cases) {
    const std::string json = JsonString(c.text);
    EXPECT_EQ(json, c.json) << c.text;
    EXPECT_EQ(test::JsonProblem(json), "") << json;
  }
}

TEST(Usage, MistypedCommandsFindTheirCommand) {
  const std::vector<std::string> commands = {"compress", "list", "verify", "extract", "help"};
  const struct {
    const char* typed;
    const char* closest;  // nullptr: too far from every command
  } cases[] = {
      {"compres", "compress"}, {"comrpess", "compress"}, {"lst", "list"}, {"verfiy", "verify"},
      {"extarct", "extract"},  {"hlep", "help"},         {"frobnicate", nullptr}, {"x", nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClosestName(c.typed, commands), c.closest ? std::optional<std::string>(c.closest) : std::nullopt) << c.typed;
  }
}

}  // namespace
}  // namespace quor::cli
