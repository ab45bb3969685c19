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
void SendUpdate(const QVariantMap& properties) {
  QDBusMessage update = QDBusMessage::createSignal(
      QStringLiteral("/com/canonical/unity/launcherentry/%1").arg(QCoreApplication::applicationPid()),
      QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
  update << ApplicationUri() << properties;
  QDBusConnection::sessionBus().send(update);
}

void SendProgress(double progress, bool visible) {
  SendUpdate({{QStringLiteral("progress"), progress}, {QStringLiteral("progress-visible"), visible}});
}

}  // namespace

TaskbarProgress::~TaskbarProgress() { Clear(); }

void TaskbarProgress::Show(std::int64_t done, std::int64_t total) {
  if (total <= 0) return;
  SendProgress(static_cast<double>(done) / static_cast<double>(total), true);
  shown_ = true;
}

// The launcher entry has no paused bar: the bar stays as it is.
void TaskbarProgress::ShowStopping() {}

void TaskbarProgress::ShowFailed() {
  SendUpdate({{QStringLiteral("progress-visible"), false}, {QStringLiteral("urgent"), true}});
  failed_ = true;
  shown_ = true;
}

void TaskbarProgress::Clear() {
  if (!shown_) return;
  if (failed_) {
    SendUpdate({{QStringLiteral("progress"), 0.0}, {QStringLiteral("progress-visible"), false}, {QStringLiteral("urgent"), false}});
  } else {
    SendProgress(0.0, false);
  }
  shown_ = false;
  failed_ = false;
}

}  // namespace quor
