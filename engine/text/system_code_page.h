// The code page of entry names a new user most likely wants: the one of the system's own
// language, so that a user with a Cyrillic system can list Cyrillic names without first
// finding a setting.
#pragma once

#include <string_view>

#include "engine/text/code_page.h"

namespace quor {

// The Windows ANSI code page (GetACP): 1251 gives Cyrillic names, anything else Western ones.
CodePage CodePageOfAnsiCodePage(unsigned ansiCodePage);

// A locale's name as the environment gives it ("ru_RU.UTF-8", "sr_RS@latin", "uk") or as
// BCP 47 writes it ("sr-Latn-RS"): the languages written in Cyrillic that code page 1251
// holds (Russian, Ukrainian, Belarusian, Bulgarian, Serbian and Macedonian) give Cyrillic
// names, unless the name asks for the Latin script; every other name, and none, Western ones.
CodePage CodePageOfLocaleName(std::string_view name);

// The code page of this system: the ANSI code page on Windows; elsewhere the locale of the
// user's messages (LC_ALL, then LC_MESSAGES, then LANG, the first that is set).
CodePage SystemCodePage();

}  // namespace quor
