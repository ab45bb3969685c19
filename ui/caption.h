// Captions with a mnemonic: "&File" shows "File" with the F underlined, and Alt+F reaches it.
#pragma once

#include <QString>

namespace quor {

// The caption as text to read or to title a dialog with: each mnemonic marker "&" taken out,
// and "&&" (a "&" of the caption itself) made one "&".
QString PlainCaption(const QString& caption);

}  // namespace quor
