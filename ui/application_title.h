// The program's title, shown in the main window's caption and in its pictures.
#pragma once

#include <QString>

namespace quor {

inline QString ApplicationTitle() { return QStringLiteral("Quor Compressor"); }

}  // namespace quor
