// Program start of the Quor Compressor window.
#include <QApplication>
#include <QByteArray>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/command_line.h"
#include "app/main_window.h"
#include "ui/application_title.h"

namespace {

// In the shape of quor's help, which help2man reads into the man page: the options under their
// own heading.
constexpr const char* kUsage =
    "Usage: quor-compressor [OPTIONS] [--] [FILE_OR_FOLDER...]\n"
    "\n"
    "Opens the Quor Compressor window. Files and folders given are added to the list\n"
    "as if dropped on the window: a folder adds the files lying directly in it.\n"
    "\n"
    "Options:\n"
    "  -h, --help              Show this help and exit\n"
    "  -V, --version           Show the version and exit\n";

constexpr const char* kVersion = "quor-compressor " QUOR_VERSION "\n";

// What to do without a display, in the words of an installed program.
constexpr const char* kDisplayAdvice = "Start it from a desktop session, or under a virtual display: xvfb-run -a quor-compressor\n";

QtMessageHandler gQtHandler = nullptr;

// Without a usable display Qt gives up with advice about reinstalling; say what is wrong instead.
void ExplainMissingDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg && message.contains(QLatin1String("platform plugin"))) {
    const QByteArray display = qgetenv("DISPLAY");
    std::fprintf(stderr,
                 "quor-compressor: cannot open the window: no usable display%s%s.\n%s",
                 display.isEmpty() ? "" : " at DISPLAY=", display.constData(), kDisplayAdvice);
    std::_Exit(1);
  }
  if (gQtHandler) gQtHandler(type, context, message);
}

// Qt would abort on its own when there is no display; a clear sentence is kinder.
bool DisplayExpected() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
  return true;
#endif
}

}  // namespace

int main(int argc, char* argv[]) {
  // Help and version need no display, so they are answered before Qt starts; the other
  // arguments are read once Qt has taken its own (such as -platform).
  for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-V") == 0) {
      std::fputs(kVersion, stdout);
      return 0;
    }
  }

  if (!DisplayExpected()) {
    std::fputs("quor-compressor: cannot open the window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set).\n",
               stderr);
    std::fputs(kDisplayAdvice, stderr);
    return 1;
  }
  gQtHandler = qInstallMessageHandler(ExplainMissingDisplay);

  QApplication application(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Velmaroot"));
  QApplication::setApplicationName(quor::ApplicationTitle());
  // Docks and task managers find the program's launcher entry by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral("quor-compressor"));

  const quor::WindowCommandLine commandLine = quor::ParseCommandLine(QApplication::arguments().mid(1));
  if (!commandLine.error.isEmpty()) {
    std::fprintf(stderr, "quor-compressor: %s\n", qPrintable(commandLine.error));
    std::fputs(kUsage, stderr);
    return 2;
  }

  quor::MainWindow form;
  form.show();
  // "Open with" and scripts hand over files as the shell's drop does.
  if (!commandLine.items.isEmpty()) form.AddDroppedItems(commandLine.items);
  return QApplication::exec();
}
