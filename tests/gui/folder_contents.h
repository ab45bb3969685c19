// What a folder holds, for the window tests that compare output folders.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>

// Every file and folder below `path` by relative path (a folder ends in "/"), with the bytes
// of the files; hidden ones included, so that a lock or journal left behind shows.
using FolderContents = QMap<QString, QByteArray>;
inline FolderContents ContentsOf(const QString& path) {
  FolderContents contents;
  QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString entry = it.next();
    const QString relative = QDir(path).relativeFilePath(entry);
    if (it.fileInfo().isDir()) {
      contents.insert(relative + u'/', {});
      continue;
    }
    QFile file(entry);
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(entry));
    contents.insert(relative, file.readAll());
  }
  return contents;
}
