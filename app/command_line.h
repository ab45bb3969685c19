// The arguments of the quor-compressor program.
#pragma once

#include <QString>
#include <QStringList>

namespace quor {

struct WindowCommandLine {
  QStringList items;  // files and folders to add to the list as if dropped on the window
  QString error;      // why the arguments cannot be used; empty when they can
};

// Reads the arguments that Qt has left (without the program's name). After "--" every
// argument is a file or folder, even one that begins with "-". Relative paths are taken from
// the current folder, as a drop gives full paths.
WindowCommandLine ParseCommandLine(const QStringList& arguments);

}  // namespace quor
