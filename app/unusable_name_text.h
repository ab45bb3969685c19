// File names that no entry name can carry, in the window's words: the same facts the command
// line gives (the character at fault and the code page), in the installed language.
#pragma once

#include <QString>

#include <vector>

#include "engine/text/code_page.h"
#include "list/source_fault.h"
#include "ui/language_texts.h"

namespace quor {

// The refusal of one file: its name, then on a line of its own why, naming the character and
// the code page; when the other code page holds the character, where to choose it.
QString UnusableNameText(const LanguageTexts& texts, const SourceProblem& problem);

// The files that left the list when it took `codePage`, each with why, the first `shown` of
// them and then how many more.
QString LeftWithCodePageText(const LanguageTexts& texts, CodePage codePage, const std::vector<SourceProblem>& left,
                             std::size_t shown = 20);

}  // namespace quor
