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

TemporaryStore::TemporaryStore() : folder_(dir_.path()) { PointStoreAt(folder_); }

TemporaryStore::~TemporaryStore() = default;

bool TemporaryStore::isValid() const { return dir_.isValid(); }

QSettings TemporaryStore::Values() const {
  return QSettings(QDir(folder_).filePath(QStringLiteral("Velmaroot.conf")), QSettings::IniFormat);
}

bool TemporaryStore::Exists() const { return QFile::exists(QDir(folder_).filePath(QStringLiteral("Velmaroot.conf"))); }

bool TemporaryStore::MakeUnwritable() {
  // A regular file where the store's folder should be: no folder can be made below it.
  const QString blocker = dir_.filePath(QStringLiteral("blocker"));
  if (!QFile(blocker).open(QIODevice::WriteOnly)) return false;
  folder_ = blocker + QStringLiteral("/store");
  PointStoreAt(folder_);
  return true;
}
