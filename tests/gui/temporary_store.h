// The per-user settings store of one test, of its own and removed afterwards: a temporary
// folder where QSettings keeps its per-user files, or on Windows a temporary registry key that
// stands in for the current user's hive.
#pragma once

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

class TemporaryStore {
 public:
  // Points the code under test at the new store.
  TemporaryStore();
  ~TemporaryStore();
  TemporaryStore(const TemporaryStore&) = delete;
  TemporaryStore& operator=(const TemporaryStore&) = delete;

  bool isValid() const;
  // The window's values as the test reads and writes them, past the code under test.
  QSettings Values() const;
  // Whether the window's key (or file) exists.
  bool Exists() const;
  // From now on no write to the store can succeed, even as root or administrator; false when
  // that could not be arranged.
  bool MakeUnwritable();

 private:
  QTemporaryDir dir_;
  // Where QSettings keeps the per-user files; on Windows the registry key's handle, and the
  // real hive's key it was made below (where the hive may be another store's by the end).
  QString folder_;
  void* key_ = nullptr;
  void* parent_ = nullptr;
};
