// The test's store where QSettings keeps per-user values in files: a folder of its own.
#include <QDir>
#include <QFile>

#include "tests/gui/temporary_store.h"

namespace {

void PointStoreAt(const QString& folder) {
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

}  // namespace

TemporaryStore::TemporaryStore() : FFolder(FDir.path()) { PointStoreAt(FFolder); }

TemporaryStore::~TemporaryStore() = default;

bool TemporaryStore::isValid() const { return FDir.isValid(); }

QSettings TemporaryStore::Values() const {
  return QSettings(QDir(FFolder).filePath(QStringLiteral("Velmaroot.conf")), QSettings::IniFormat);
}

bool TemporaryStore::Exists() const { return QFile::exists(QDir(FFolder).filePath(QStringLiteral("Velmaroot.conf"))); }

bool TemporaryStore::MakeUnwritable() {
  // A regular file where the store's folder should be: no folder can be made below it.
  const QString blocker = FDir.filePath(QStringLiteral("blocker"));
  if (!QFile(blocker).open(QIODevice::WriteOnly)) return false;
  FFolder = blocker + QStringLiteral("/store");
  PointStoreAt(FFolder);
  return true;
}
