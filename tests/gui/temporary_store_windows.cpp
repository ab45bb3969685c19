// The test's store in the registry: a temporary key that the process sees as its current
// user's hive (RegOverridePredefKey), so that the window's "Software\Velmaroot" lands below it.
#include <QUuid>

#include <windows.h>

#include <string>

#include "tests/gui/temporary_store.h"

namespace {

const wchar_t kTestsKey[] = L"Software\\QuorTests";

// The key of this store below kTestsKey: one per store, so that tests may run side by side.
std::wstring KeyName(const QTemporaryDir& dir) {
  return QUuid::createUuidV5(QUuid(), dir.path()).toString(QUuid::WithoutBraces).toStdWString();
}

HKEY Hive(void* key) { return static_cast<HKEY>(key); }

// The store the current user's hive is overridden with. A test fixture makes its next store
// before the last one goes, so a store that goes gives the hive back only when it is still its.
const TemporaryStore* overriding = nullptr;

}  // namespace

TemporaryStore::TemporaryStore() {
  // Made below the real hive, not below a store that has not gone yet.
  RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
  overriding = nullptr;
  HKEY tests = nullptr;
  HKEY store = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kTestsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &tests, nullptr) !=
      ERROR_SUCCESS) {
    return;
  }
  parent_ = tests;
  if (RegCreateKeyExW(tests, KeyName(dir_).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &store, nullptr) !=
      ERROR_SUCCESS) {
    return;
  }
  // Every hive has "Software"; the window reads below it without creating anything.
  HKEY software = nullptr;
  if (RegCreateKeyExW(store, L"Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &software, nullptr) == ERROR_SUCCESS) {
    RegCloseKey(software);
  }
  RegOverridePredefKey(HKEY_CURRENT_USER, store);
  key_ = store;
  overriding = this;
}

TemporaryStore::~TemporaryStore() {
  if (overriding == this) {
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    overriding = nullptr;
  }
  if (key_ != nullptr) {
    RegCloseKey(Hive(key_));
    RegDeleteTreeW(Hive(parent_), KeyName(dir_).c_str());
  }
  if (parent_ != nullptr) RegCloseKey(Hive(parent_));
}

bool TemporaryStore::isValid() const { return dir_.isValid() && key_ != nullptr; }

QSettings TemporaryStore::Values() const {
  return QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software\\Velmaroot"), QSettings::NativeFormat);
}

bool TemporaryStore::Exists() const {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Velmaroot", 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

bool TemporaryStore::MakeUnwritable() {
  // The hive becomes a key that has been deleted: nothing can be made or written below it,
  // whatever the rights (wine does not check a handle's rights; a deleted key it does).
  HKEY gone = nullptr;
  if (RegCreateKeyExW(Hive(key_), L"Gone", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &gone, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const bool overridden = RegDeleteKeyW(Hive(key_), L"Gone") == ERROR_SUCCESS &&
                          RegOverridePredefKey(HKEY_CURRENT_USER, gone) == ERROR_SUCCESS;
  RegCloseKey(gone);
  if (!overridden) return false;
  HKEY probe = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &probe, nullptr) ==
      ERROR_SUCCESS) {
    RegCloseKey(probe);
    return false;
  }
  return true;
}
