// The taskbar progress on Linux desktops: the launcher entry's "Update" signal on the session
// bus, which docks and task managers match to the program by its desktop file.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QVariantMap>

#include "app/taskbar_progress.h"

namespace quor {
namespace {

QString ApplicationUri() {
  QString desktopFile = QGuiApplication::desktopFileName();
  if (desktopFile.isEmpty()) desktopFile = QStringLiteral("quor-compressor");
  return QStringLiteral("application://") + desktopFile + QStringLiteral(".desktop");
}

// Without a session bus (a bare console, a test) the signal goes nowhere, which is what it
// should do there.
void SendUpdate(double progress, bool visible) {
  QDBusMessage update = QDBusMessage::createSignal(
      QStringLiteral("/com/canonical/unity/launcherentry/%1").arg(QCoreApplication::applicationPid()),
      QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
  update << ApplicationUri()
         << QVariantMap{{QStringLiteral("progress"), progress}, {QStringLiteral("progress-visible"), visible}};
  QDBusConnection::sessionBus().send(update);
}

}  // namespace

TaskbarProgress::~TaskbarProgress() { Clear(); }

void TaskbarProgress::Show(std::int64_t done, std::int64_t total) {
  if (total <= 0) return;
  SendUpdate(static_cast<double>(done) / static_cast<double>(total), true);
  shown_ = true;
}

void TaskbarProgress::Clear() {
  if (!shown_) return;
  SendUpdate(0.0, false);
  shown_ = false;
}

}  // namespace quor
