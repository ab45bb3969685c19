// The per-user store of the window: the key "Software\Velmaroot" through QSettings.
#include "ui/stored_settings.h"

#include <QSettings>
#include <QVariant>

#include <limits>
#include <memory>
#include <utility>

#include "engine/text/system_code_page.h"

namespace quor {
namespace {

const QString kLanguageValue = QStringLiteral("Language");
const QString kCmpFolderValue = QStringLiteral("CmpFolder");
const QString kDeflateLibraryValue = QStringLiteral("DeflateLibrary");
const QString kWindowGeometryValue = QStringLiteral("WindowGeometry");
const QString kCodePageValue = QStringLiteral("CodePage");

// The key for writing: created when it is missing.
std::unique_ptr<QSettings> OpenKey() {
#ifdef Q_OS_WIN
  // Named in full: QSettings would otherwise add an application or "OrganizationDefaults" level.
  auto key = std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\Software\\Velmaroot"),
                                         QSettings::NativeFormat);
#else
  auto key = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                         QStringLiteral("Velmaroot"));
#endif
  // Only the current user's values count, as with the registry's current-user hive.
  key->setFallbacksEnabled(false);
  return key;
}

// One value for reading, which must never create the key. On Windows QSettings creates the
// registry path it was opened on at its first access, a read included, so reads open
// "Software" (always there) and address the value below it: a missing Velmaroot key then
// simply reads as missing. The per-user file elsewhere is not created by reading.
struct ValueForReading {
  std::unique_ptr<QSettings> store;
  QString key;
};

ValueForReading OpenValueForReading(const QString& name) {
#ifdef Q_OS_WIN
  auto store = std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\Software"), QSettings::NativeFormat);
  store->setFallbacksEnabled(false);
  return {std::move(store), QStringLiteral("Velmaroot/") + name};
#else
  return {OpenKey(), name};
#endif
}

QVariant ReadValue(const QString& name) {
  const ValueForReading value = OpenValueForReading(name);
  return value.store->value(value.key);
}

}  // namespace

qint32 StoredSettings::Language() { return ReadRegInteger(kLanguageValue); }

void StoredSettings::SetLanguage(qint32 language) { WriteRegInteger(kLanguageValue, language); }

CodePage StoredSettings::IndexCodePage() {
  return CodePageOfNumber(ReadRegInteger(kCodePageValue)).value_or(SystemCodePage());
}

void StoredSettings::SetIndexCodePage(CodePage codePage) { WriteRegInteger(kCodePageValue, NumberOf(codePage)); }

DeflateBackendKind StoredSettings::DeflateLibrary() {
  return ReadRegInteger(kDeflateLibraryValue) == 1 ? DeflateBackendKind::kLibdeflate : DeflateBackendKind::kZlib;
}

void StoredSettings::SetDeflateLibrary(DeflateBackendKind library) {
  WriteRegInteger(kDeflateLibraryValue, library == DeflateBackendKind::kLibdeflate ? 1 : 0);
}

QByteArray StoredSettings::WindowGeometry() { return ReadValue(kWindowGeometryValue).toByteArray(); }

void StoredSettings::SetWindowGeometry(const QByteArray& geometry) {
  const auto key = OpenKey();
  if (!key->isWritable()) return;
  key->setValue(kWindowGeometryValue, geometry);
  key->sync();
}

QString StoredSettings::CmpFolder() { return ReadRegString(kCmpFolderValue); }

void StoredSettings::SetCmpFolder(const QString& folder) { WriteRegString(kCmpFolderValue, folder); }

QString StoredSettings::ReadRegString(const QString& name) {
  const QVariant value = ReadValue(name);
  return value.isValid() ? value.toString() : QString();
}

void StoredSettings::WriteRegString(const QString& name, const QString& text) {
  const auto key = OpenKey();
  if (!key->isWritable()) return;
  key->setValue(name, text);
  key->sync();
}

qint32 StoredSettings::ReadRegInteger(const QString& name) {
  const QVariant value = ReadValue(name);
  if (!value.isValid()) return 0;
  bool ok = false;
  const qlonglong number = value.toLongLong(&ok);
  if (!ok) return 0;
  if (number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max()) {
    return static_cast<qint32>(number);
  }
  // A 32-bit registry value written as unsigned: keep its bit pattern, as the registry does.
  if (number > 0 && number <= std::numeric_limits<quint32>::max()) {
    return static_cast<qint32>(static_cast<quint32>(number));
  }
  return 0;
}

void StoredSettings::WriteRegInteger(const QString& name, qint32 value) {
  const auto key = OpenKey();
  if (!key->isWritable()) return;
  // An int QVariant is what QSettings stores as REG_DWORD on Windows.
  key->setValue(name, static_cast<int>(value));
  key->sync();
}

}  // namespace quor
