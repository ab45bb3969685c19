// The help of quor and of its commands in the shape of gzip's and the other tools' beside it:
// "-p, --jobs N" on the left, the description wrapped on the right with "(default 8)" at its
// end, and none of the parser's own notation (types, ranges, "REQUIRED", "Excludes").
// help2man makes the man pages from this text, so every option line is one it can read.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace quor::cli {

class HelpFormatter final : public CLI::Formatter {
 public:
  HelpFormatter();

  std::string make_option(const CLI::Option* option, bool isPositional) const override;
  std::string make_option_name(const CLI::Option* option, bool isPositional) const override;
  std::string make_option_opts(const CLI::Option* option) const override;
  std::string make_option_desc(const CLI::Option* option) const override;
  std::string make_subcommand(const CLI::App* command) const override;
};

// `text` broken into lines of at most `width` columns (a longer word stands alone), every line
// after the first indented by `indent` spaces.
std::string WrapText(const std::string& text, std::size_t width, std::size_t indent);

}  // namespace quor::cli
