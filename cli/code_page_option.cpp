// --code-page.
#include "cli/code_page_option.h"

#include <CLI/CLI.hpp>

#include "cli/usage.h"

namespace quor::cli {

// Ties the option to the caller's `number`, which CLI11 fills while parsing, so it must outlive
// the parse; CodePageOfOption then reads it.
void AddCodePageOption(CLI::App& command, int& number) {
  // Set before capture_default_str(), which records the current value for the help.
  number = NumberOf(kDefaultCodePage);
  command
      .add_option("--code-page", number,
                  "Code page of the entry names in 05.CMP: 1252 (Western European) or 1251 (Cyrillic)")
      ->transform(OneOf<int>({{"1252", NumberOf(CodePage::kWestern)}, {"1251", NumberOf(CodePage::kCyrillic)}}))
      ->type_name("N")
      ->capture_default_str();
}

CodePage CodePageOfOption(int number) { return CodePageOfNumber(number).value_or(kDefaultCodePage); }

}  // namespace quor::cli
