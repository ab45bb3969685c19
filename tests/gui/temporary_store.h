// The per-user settings store of one test: a temporary folder of its own, removed afterwards.
#pragma once

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

class TemporaryStore {
 public:
  // Points both settings formats of the user scope at the new folder.
  TemporaryStore() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, FDir.path());
  }

  bool isValid() const { return FDir.isValid(); }
  QString filePath(const QString& name) const { return FDir.filePath(name); }
  // The store file itself, for reading and writing it past the code under test.
  QString StoreFile() const { return filePath(QStringLiteral("Velmaroot.conf")); }

 private:
  QTemporaryDir FDir;
};
