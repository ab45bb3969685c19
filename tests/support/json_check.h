// A strict check that text is one JSON document (RFC 8259), for the commands' --json output.
#pragma once

#include <string>
#include <string_view>

namespace quor::test {

// Empty when `text` is valid JSON (strings in valid UTF-8 included); otherwise what is wrong
// and at which byte.
std::string JsonProblem(std::string_view text);

}  // namespace quor::test
