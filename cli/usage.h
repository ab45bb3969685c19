// How quor speaks about a command line it cannot take: "quor: ..." with a hint, exit status 2.
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quor::cli {

inline constexpr int kUsageStatus = 2;

// The name of `known` closest to `typed`, when it is at most two single-letter edits (an
// insertion, a deletion, a change or a swap of neighbours) away: the "did you mean" of a typo.
std::optional<std::string> ClosestName(std::string_view typed, const std::vector<std::string>& known);

// Prints "quor: MESSAGE" and a hint to the help of `command` (of quor itself when empty) on
// stderr; gives kUsageStatus.
int UsageError(const std::string& message, const std::string& command);

// Refuses a value that is not a whole number: "'abc' is not a number".
CLI::Validator Number();

// Refuses a number outside `least` ... `most`: "'0' is not from 1 to 32".
CLI::Validator Between(long long least, long long most);

// Refuses an empty word: "an empty name is not WHAT" (an output folder, a file...).
CLI::Validator NotEmpty(const std::string& what);

// Refuses "-" where standard input or output cannot serve, saying `why`.
CLI::Validator NotStandardStream(const std::string& why);

// When the parse failed for an option given more than once that takes one value, the message
// that says so; found among the options of `command`.
std::optional<std::string> RepeatedOption(const CLI::App& command);

// Takes one of `choices` (letter case aside) and gives the option its value, so that the
// option holds the engine's own type; any other word is refused naming the choices:
// "'3.0' is not one of 1.0, 2.0, 2.x".
template <typename Value>
CLI::Validator OneOf(std::vector<std::pair<std::string, Value>> choices) {
  return CLI::Validator(
      [choices](std::string& word) -> std::string {
        std::string names;
        for (const auto& [name, value] : choices) {
          if (CLI::detail::to_lower(word) == name) {
            word = std::to_string(static_cast<long long>(value));
            return {};
          }
          names += (names.empty() ? "" : ", ") + name;
        }
        return "'" + word + "' is not one of " + names;
      },
      "");
}

// The first of `words` (file arguments as the parser left them) that begins with "-": an option
// quor does not know, such as "-0", is a usage error, never a file name. Gives the message.
std::optional<std::string> UnknownOptionAmong(const std::vector<std::string>& words);

}  // namespace quor::cli
