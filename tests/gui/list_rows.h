// The rows of the window's file list as its tree shows them, for the window's tests.
#pragma once

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QModelIndex>
#include <QString>

#include "app/file_list_model.h"
#include "app/main_window.h"
#include "ui/pictures.h"

// The rows of the window's file list as its tree shows them: the root, and the entries below it.
inline QModelIndex RootRow(const quor::MainWindow& form) { return form.listModel().RootIndex(); }
inline int EntryRowCount(const quor::MainWindow& form) { return form.listModel().rowCount(RootRow(form)); }
inline QModelIndex EntryRow(const quor::MainWindow& form, int row) { return form.listModel().index(row, 0, RootRow(form)); }
inline QString RowText(const QModelIndex& row) { return row.data().toString(); }
inline QString RowMeaning(const QModelIndex& row) { return row.data(Qt::AccessibleDescriptionRole).toString(); }

// A path as the window shows it: with the system's own separators.
inline QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

// What a picture looks like at the list's size: a row, or a menu item, shows one of the list's
// pictures when it looks like what the program draws for it.
inline QImage PictureLook(const QIcon& icon) { return icon.pixmap(QSize(16, 16)).toImage(); }
inline QImage RowPicture(const QModelIndex& row) { return PictureLook(qvariant_cast<QIcon>(row.data(Qt::DecorationRole))); }
inline QImage ListPicture(quor::pictures::ListPicture picture) { return PictureLook(quor::pictures::ListIcon(picture)); }
