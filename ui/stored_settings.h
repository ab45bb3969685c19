// The values the window keeps per user between starts: the UI language, the last output folder,
// the deflate library, the window's geometry and the code page of entry names.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "engine/run/run_settings.h"
#include "engine/text/code_page.h"

namespace quor {

// Every read and write of the per-user store goes through this class, so the key, the value
// names and their types live here and nowhere else.
//
// The store is the key "Software\Velmaroot" of the current user: HKEY_CURRENT_USER on Windows,
// the user's Velmaroot.conf (QSettings' user scope, organisation "Velmaroot") elsewhere.
// Each call opens the store for itself and releases it before returning. Main thread only.
class StoredSettings {
 public:
  StoredSettings() = delete;

  // "Language": 0 English, any other value Russian. Missing gives 0; the value is handed back
  // exactly as it was stored (7 stays 7).
  static qint32 Language();
  static void SetLanguage(qint32 language);

  // "CmpFolder": the output folder chosen last, as a full path; missing gives an empty text.
  static QString CmpFolder();
  static void SetCmpFolder(const QString& folder);

  // "DeflateLibrary": the deflate library of Type 2 runs, 0 zlib, 1 libdeflate. Missing or any
  // other value gives zlib.
  static DeflateBackendKind DeflateLibrary();
  static void SetDeflateLibrary(DeflateBackendKind library);

  // "WindowGeometry": the main window's size, place and state when it was last closed, as Qt
  // saves them; missing gives an empty array, and the window keeps its designed size.
  static QByteArray WindowGeometry();
  static void SetWindowGeometry(const QByteArray& geometry);

  // "CodePage": the ANSI code page of the entry names in the indexes the window writes and
  // opens, 1252 or 1251. Missing or any other value gives the code page of the system's
  // language (SystemCodePage): a user with a Cyrillic system lists Cyrillic names at once.
  static CodePage IndexCodePage();
  static void SetIndexCodePage(CodePage codePage);

  // The four store routines behind the accessors, with the registry's fall-backs.
  // A read never creates the key. A read of a missing key or value gives the empty text or 0;
  // so does an integer read of a value that is not a 32-bit integer. A write creates the key
  // when needed; when the store cannot be written nothing is written and nothing is reported.
  static QString ReadRegString(const QString& name);
  static void WriteRegString(const QString& name, const QString& text);
  static qint32 ReadRegInteger(const QString& name);
  static void WriteRegInteger(const QString& name, qint32 value);
};

}  // namespace quor
