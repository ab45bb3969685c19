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

}  // namespace

TemporaryStore::TemporaryStore() {
  // Made while the real hive is still the current user's.
  HKEY tests = nullptr;
  HKEY store = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kTestsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &tests, nullptr) !=
      ERROR_SUCCESS) {
    return;
  }
  const LSTATUS created =
      RegCreateKeyExW(tests, KeyName(FDir).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &store, nullptr);
  RegCloseKey(tests);
  if (created != ERROR_SUCCESS) return;
  // Every hive has "Software"; the window reads below it without creating anything.
  HKEY software = nullptr;
  if (RegCreateKeyExW(store, L"Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &software, nullptr) == ERROR_SUCCESS) {
    RegCloseKey(software);
  }
  RegOverridePredefKey(HKEY_CURRENT_USER, store);
  FKey = store;
}

TemporaryStore::~TemporaryStore() {
  RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
  if (FKey == nullptr) return;
  RegCloseKey(Hive(FKey));
  HKEY tests = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kTestsKey, 0, KEY_ALL_ACCESS, &tests) == ERROR_SUCCESS) {
    RegDeleteTreeW(tests, KeyName(FDir).c_str());
    RegCloseKey(tests);
  }
}

bool TemporaryStore::isValid() const { return FDir.isValid() && FKey != nullptr; }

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
  // The hive as seen through a handle that may only read: no key can be made or written below it.
  HKEY readOnly = nullptr;
  if (RegOpenKeyExW(Hive(FKey), nullptr, 0, KEY_READ, &readOnly) != ERROR_SUCCESS) return false;
  const bool overridden = RegOverridePredefKey(HKEY_CURRENT_USER, readOnly) == ERROR_SUCCESS;
  RegCloseKey(readOnly);
  return overridden;
}
