// The interface language: the window's own translation and the toolkit's.
#pragma once

#include <QtGlobal>

namespace quor {

// 0 English, any other value Russian, as the window's language switch takes it. Russian
// installs the window's translation, built into the program, and the toolkit's own (the
// buttons of the standard dialogs) when the system has it; English removes both. Qt then sends
// every window a LanguageChange event. Main thread only.
void InstallLanguage(qint32 language);

}  // namespace quor
