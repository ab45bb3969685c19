// The arguments of the quor-compressor program.
#include "app/command_line.h"

#include <QFileInfo>

namespace quor {

// Sorts the arguments in one pass: before "--", an argument such as "-x" stops the reading with an
// error, while a lone "-" is a path; after it, even a second "--" is one.
WindowCommandLine ParseCommandLine(const QStringList& arguments) {
  WindowCommandLine line;
  bool optionsEnded = false;
  for (const QString& argument : arguments) {
    if (!optionsEnded && argument == QLatin1String("--")) {
      optionsEnded = true;
    } else if (!optionsEnded && argument.startsWith(u'-') && argument.size() > 1) {
      line.error = QStringLiteral("unknown option ") + argument;
      return line;
    } else {
      line.items << QFileInfo(argument).absoluteFilePath();
    }
  }
  return line;
}

}  // namespace quor
