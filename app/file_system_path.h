// Paths between Qt's text and the text the list and the engine keep them in.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <filesystem>
#include <string>

#include "engine/text/path_text.h"

namespace quor {

// The list and the engine keep a path as UTF-8 on Windows, whose file names are Unicode (the
// ANSI code page would lose names of another script), with the system's own separators so that
// one file given two ways is one source; elsewhere as the file system's own bytes, which need
// not be UTF-8.
inline std::string ToFileSystemPath(const QString& path) {
#ifdef _WIN32
  return QDir::toNativeSeparators(path).toStdString();
#else
  return QFile::encodeName(path).toStdString();
#endif
}

// A path of the list or the engine as text to show, with the system's own separators.
inline QString FromFileSystemPath(const std::string& path) {
#ifdef _WIN32
  return QDir::toNativeSeparators(QString::fromStdString(path));
#else
  return QFile::decodeName(QByteArray::fromStdString(path));
#endif
}

// A path as the engine opens it.
inline std::filesystem::path ToEnginePath(const QString& path) { return PathFromText(ToFileSystemPath(path)); }

}  // namespace quor
