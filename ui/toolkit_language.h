// The language of the toolkit's own texts: the buttons and labels of the standard dialogs.
#pragma once

#include <QtGlobal>

namespace quor {

// 0 English, any other value Russian, as the window's language switch takes it. Russian loads
// the toolkit's Russian translation when the system has it installed; without it the standard
// dialogs stay in English. Main thread only.
void SetToolkitLanguage(qint32 language);

}  // namespace quor
