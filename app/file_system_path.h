// Paths between Qt's text and the bytes the list, the engine and the file system use.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>

namespace quor {

// The bytes of `path` as the file system names the file.
inline std::string ToFileSystemPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// A path of the file system as text to show.
inline QString FromFileSystemPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace quor
