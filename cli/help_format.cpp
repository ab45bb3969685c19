// The help of quor in the shape of the tools beside it.
#include "cli/help_format.h"

#include <sstream>

namespace quor::cli {

namespace {

// Where descriptions start, and how wide the help is: it fits an 80-column terminal.
constexpr std::size_t kDescriptionColumn = 26;
constexpr std::size_t kWidth = 79;

// The name, the argument and the description of one line, in two columns; a left part too
// long for its column puts the description on the next line.
std::string TwoColumns(const std::string& left, const std::string& description) {
  std::string line = "  " + left;
  if (description.empty()) return line + "\n";
  if (line.size() + 2 > kDescriptionColumn) {
    line += "\n" + std::string(kDescriptionColumn, ' ');
  } else {
    line += std::string(kDescriptionColumn - line.size(), ' ');
  }
  return line + WrapText(description, kWidth - kDescriptionColumn, kDescriptionColumn) + "\n";
}

}  // namespace

std::string WrapText(const std::string& text, std::size_t width, std::size_t indent) {
  std::istringstream words(text);
  std::string out, line;
  for (std::string word; words >> word;) {
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out += line + "\n" + std::string(indent, ' ');
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  return out + line;
}

HelpFormatter::HelpFormatter() {
  label("Positionals", "Arguments");
  label("SUBCOMMAND", "COMMAND");
}

std::string HelpFormatter::make_option(const CLI::Option* option, bool isPositional) const {
  const bool several = isPositional && option->get_expected_max() > 1;
  return TwoColumns(make_option_name(option, isPositional) + make_option_opts(option) + (several ? "..." : ""),
                    make_option_desc(option));
}

// "-p, --jobs"; a long name alone is indented as if it had a short one, so that the long names
// stand in one column, as in gzip's help.
std::string HelpFormatter::make_option_name(const CLI::Option* option, bool isPositional) const {
  if (isPositional) return option->get_name(true, false);
  std::string names;
  for (const std::string& s : option->get_snames()) names += (names.empty() ? "-" : ", -") + s;
  const bool shortName = !names.empty();
  for (const std::string& l : option->get_lnames()) names += (names.empty() ? "--" : ", --") + l;
  return shortName ? names : "    " + names;
}

// The argument's name alone ("N", "DIR"): no type, range or requirement.
std::string HelpFormatter::make_option_opts(const CLI::Option* option) const {
  if (option->get_type_size() == 0) return {};
  std::string name = option->get_option_text();
  if (name.empty()) {
    name = option->get_type_name();
    name = name.substr(0, name.find(':'));
  }
  return name.empty() ? std::string() : " " + name;
}

std::string HelpFormatter::make_option_desc(const CLI::Option* option) const {
  std::string description = option->get_description();
  const std::string& defaultValue = option->get_default_str();
  if (!defaultValue.empty() && description.find("(default") == std::string::npos) {
    description += " (default " + defaultValue + ")";
  }
  return description;
}

std::string HelpFormatter::make_subcommand(const CLI::App* command) const {
  return TwoColumns(command->get_display_name(), command->get_description());
}

}  // namespace quor::cli
