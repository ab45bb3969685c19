// The per-user settings store of one test: a temporary folder of its own, removed afterwards.
#pragma once

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

class TemporaryStore {
 public:
  // Points both settings formats of the user scope at the new folder.
  TemporaryStore() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
  }

  bool isValid() const { return dir_.isValid(); }
  QString filePath(const QString& name) const { return dir_.filePath(name); }
  // The store file itself, for reading and writing it past the code under test.
  QString StoreFile() const { return filePath(QStringLiteral("Velmaroot.conf")); }

 private:
  QTemporaryDir dir_;
};
