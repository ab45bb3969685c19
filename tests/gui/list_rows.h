// The rows of the window's file list as its tree shows them, for the window's tests.
#pragma once

#include <QDir>
#include <QIcon>
#include <QModelIndex>
#include <QString>

#include "app/file_list_model.h"
#include "app/main_window.h"

// The rows of the window's file list as its tree shows them: the root, and the entries below it.
inline QModelIndex RootRow(const quor::MainWindow& form) { return form.ListModel().RootIndex(); }
inline int EntryRowCount(const quor::MainWindow& form) { return form.ListModel().rowCount(RootRow(form)); }
inline QModelIndex EntryRow(const quor::MainWindow& form, int row) { return form.ListModel().index(row, 0, RootRow(form)); }
inline QString RowText(const QModelIndex& row) { return row.data().toString(); }
inline qint64 RowPicture(const QModelIndex& row) { return qvariant_cast<QIcon>(row.data(Qt::DecorationRole)).cacheKey(); }
inline QString RowMeaning(const QModelIndex& row) { return row.data(Qt::AccessibleDescriptionRole).toString(); }

// A path as the window shows it: with the system's own separators.
inline QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }
