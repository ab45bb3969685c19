// --code-page, which every command that writes or reads an index has: the ANSI code page of
// the entry names in 05.CMP.
#pragma once

#include "engine/text/code_page.h"

namespace CLI {
class App;
}

namespace quor::cli {

// Adds the option to `command`; `number` receives 1252 or 1251 and starts as the default.
void AddCodePageOption(CLI::App& command, int& number);

// The code page of a number the option has accepted.
CodePage CodePageOfOption(int number);

}  // namespace quor::cli
