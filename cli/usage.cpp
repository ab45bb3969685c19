// Usage errors.
#include "cli/usage.h"

#include <algorithm>
#include <cstdio>

#include "list/control_characters.h"

namespace quor::cli {

namespace {

// The optimal string alignment distance: edits of single letters, a swap of neighbours
// counting as one.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  // d[i][j] is the distance between the first i letters of a and the first j of b. The extra row
  // and column stand for an empty prefix, which takes one edit per letter to fill or remove.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      // In order: drop a letter of a, insert one of b, or go on from both shorter prefixes, which
      // is free when the letters agree.
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      // The last two letters are each other's swapped, so both are settled for one edit. "verfiy"
      // is thus 1 away from "verify", where two changed letters would cost 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::optional<std::string> ClosestName(std::string_view typed, const std::vector<std::string>& known) {
  constexpr std::size_t kMostEdits = 2;
  std::optional<std::string> closest;
  // One more than allowed, so the strict comparison below admits distances 0 to 2. On a tie the
  // earlier name in known stays.
  std::size_t best = kMostEdits + 1;
  for (const std::string& name : known) {
    const std::size_t distance = EditDistance(typed, name);
    if (distance < best) {
      best = distance;
      closest = name;
    }
  }
  return closest;
}

int UsageError(const std::string& message, const std::string& command) {
  const std::string help = command.empty() ? "quor --help" : "quor " + command + " --help";
  std::fprintf(stderr, "quor: %s\nTry '%s' for more information.\n", EscapeControlCharacters(message).c_str(), help.c_str());
  return kUsageStatus;
}

CLI::Validator Number() {
  return CLI::Validator(
      [](std::string& value) -> std::string {
        // A sign may stand in front and the rest must be digits, so "1.5", "+5" and "0x10" are
        // refused. For a lone "-" the range is empty and all_of gives true, hence the separate
        // test below. Size is not checked here; Between does that.
        const bool digits = !value.empty() && std::all_of(value.begin() + (value[0] == '-' ? 1 : 0), value.end(),
                                                          [](char c) { return c >= '0' && c <= '9'; });
        return digits && value != "-" ? std::string() : "'" + value + "' is not a number";
      },
      "");
}

CLI::Validator Between(long long least, long long most) {
  return CLI::Validator(
      [least, most](std::string& value) -> std::string {
        long long number = 0;
        // Both bounds are allowed values. A word that does not convert gets the same message as
        // one outside them.
        const bool inside = CLI::detail::lexical_cast(value, number) && number >= least && number <= most;
        return inside ? std::string()
                      : "'" + value + "' is not from " + std::to_string(least) + " to " + std::to_string(most);
      },
      "");
}

CLI::Validator NotEmpty(const std::string& what) {
  return CLI::Validator(
      [what](std::string& value) -> std::string { return value.empty() ? "an empty name is not " + what : std::string(); },
      "");
}

CLI::Validator NotStandardStream(const std::string& why) {
  return CLI::Validator([why](std::string& value) -> std::string { return value == "-" ? "'-': " + why : std::string(); },
                        "");
}

std::optional<std::string> RepeatedOption(const CLI::App& command) {
  for (const CLI::Option* option : command.get_options()) {
    if (option->get_positional() || option->count() < 2) continue;
    // Options that settle repeats by another policy, or that take several values, may well appear
    // twice and are not to blame for the failed parse.
    if (option->get_multi_option_policy() != CLI::MultiOptionPolicy::Throw || option->get_expected_max() > 1) continue;
    return option->get_name() + ": given more than once; give it once";
  }
  return std::nullopt;
}

std::optional<std::string> UnknownOptionAmong(const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    // A lone "-" is let through: it is the usual name of a standard stream, not an option.
    if (word.size() > 1 && word[0] == '-') {
      return "unknown option '" + word + "' (a file whose name begins with '-' can be given as ./" + word + ")";
    }
  }
  return std::nullopt;
}

}  // namespace quor::cli
