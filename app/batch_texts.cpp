// Refusals and notices in the window's words.
#include "app/batch_texts.h"

#include <QDir>

#include <utility>

#include "engine/format/cmp_format.h"

#include "engine/text/path_text.h"

namespace quor {

namespace {

// Picks the translated sentence for a refusal, notice or failure and fills in its names.
// FailureText settles one kind of error itself and leaves the rest to ErrorText, which puts the
// file before the reason that ReasonText finds; RefusalText asks ReasonText directly. Paths and
// strings become QStrings through the two Shown overloads, paths with the platform's separators.
// Where the language has no words for a reason, the system's or engine's own text is shown
// untranslated.
QString Shown(const std::filesystem::path& path) { return QDir::toNativeSeparators(QString::fromStdString(PathText(path))); }

QString Shown(const std::string& text) { return QString::fromStdString(text); }

// A source that would be written over by its own data file is named once, with the way out.
QString OverwriteText(const LanguageTexts& t, const Refusal& r) {
  // The shown forms are compared, so spellings that differ only in their separators count as one
  // file.
  if (Shown(r.path) == Shown(r.other)) return t.refusedOwnDataFile.arg(Shown(r.path));
  // Both names go in through one arg call: with chained calls, a "%2" inside the first path would
  // be taken for a placeholder.
  return t.refusedOverwrite.arg(Shown(r.path), Shown(r.other));
}

}  // namespace

QString RefusalText(const LanguageTexts& t, const Refusal& r) {
  switch (r.kind) {
    case RefusalKind::kIndexWouldBeReplaced: return t.refusedIndexReplaced.arg(Shown(r.path));
    case RefusalKind::kSourceWouldBeOverwritten: return OverwriteText(t, r);
    case RefusalKind::kNothingToCompress: return t.refusedNothingToCompress;
    case RefusalKind::kNameNotInCodePage: return t.refusedNameNotInCodePage.arg(Shown(r.name));
    case RefusalKind::kSourceUnreadable: return t.refusedUnreadable.arg(Shown(r.path), ReasonText(t, r.code, r.reason));
    case RefusalKind::kIndexOfAnotherFolder: return t.refusedIndexOfAnotherFolder.arg(Shown(r.path));
    case RefusalKind::kFolderBusy: return t.refusedFolderBusy.arg(Shown(r.path));
    // The path here is the folder, so the index's file name is added to it.
    case RefusalKind::kIndexChanged: return t.indexChangedSinceOpened.arg(Shown(r.path / kIndexFileName));
    case RefusalKind::kCannotStart: return Shown(r.path) + QStringLiteral(": ") + ReasonText(t, r.code, r.reason);
  }
  // Reached only by a kind without a case above, which then shows its raw reason.
  return Shown(r.reason);
}

QString NoticeText(const LanguageTexts& t, const Notice& n) {
  switch (n.kind) {
    case NoticeKind::kCarriedWithoutDataFile: return t.noticeCarriedWithoutDataFile.arg(Shown(n.name));
    case NoticeKind::kCarriedRecordWithoutMagic: return t.noticeRecordWithoutMagic.arg(Shown(n.name));
    case NoticeKind::kInterruptedCommitFinished: return t.InterruptedCommitFinished.arg(Shown(n.other));
    case NoticeKind::kInterruptedCommitUndone: return t.InterruptedCommitUndone.arg(Shown(n.other));
    case NoticeKind::kUnfinishedFilesRemoved: return t.UnfinishedFilesRemoved.arg(n.count);
    case NoticeKind::kStoredWhole: return t.noticeStoredWhole.arg(Shown(n.path));
    case NoticeKind::kDataFileLeftBehind: return t.noticeDataFileLeftBehind.arg(Shown(n.path));
    case NoticeKind::kEntryReplaced: return t.noticeFileReplaced.arg(Shown(n.path), Shown(n.other), Shown(n.name));
  }
  return Shown(n.reason);
}

QString FailureText(const LanguageTexts& t, const Error& failure) {
  // Caught before ErrorText, which does not look at the kind and would show the error's own words
  // instead.
  if (failure.kind() == ErrorKind::kIndexChanged) return Shown(failure.file()) + QStringLiteral(": ") + t.indexChanged;
  return ErrorText(t, failure);
}

QString ErrorText(const LanguageTexts& t, const Error& failure) {
  // Without a code, what() is the whole message and no file is put before it.
  if (!failure.code()) return QString::fromUtf8(failure.what());
  const QString reason = ReasonText(t, failure.code(), failure.reason());
  return failure.file().empty() ? reason : Shown(failure.file()) + QStringLiteral(": ") + reason;
}

QString ReasonText(const LanguageTexts& t, std::error_code code, const std::string& systemWords) {
  if (!code) return Shown(systemWords);
  // Compared as conditions, so that the Windows codes of the same reasons match too.
  const std::pair<std::errc, const QString*> known[] = {
      {std::errc::no_such_file_or_directory, &t.reasonNoSuchFile},
      {std::errc::permission_denied, &t.reasonAccessDenied},
      {std::errc::operation_not_permitted, &t.reasonAccessDenied},
      {std::errc::no_space_on_device, &t.reasonDiskFull},
      {std::errc::read_only_file_system, &t.reasonReadOnly},
      {std::errc::filename_too_long, &t.reasonNameTooLong},
      {std::errc::not_a_directory, &t.reasonNotAFolder},
      {std::errc::is_a_directory, &t.reasonIsAFolder},
      {std::errc::device_or_resource_busy, &t.reasonInUse},
      {std::errc::text_file_busy, &t.reasonInUse},
      {std::errc::too_many_files_open, &t.reasonTooManyOpenFiles},
      {std::errc::too_many_files_open_in_system, &t.reasonTooManyOpenFiles},
      {std::errc::io_error, &t.reasonInputOutput},
  };
  for (const auto& [condition, words] : known) {
    // The first match wins, and only its text is copied, as the table holds pointers into t:
    // ENOENT gives reasonNoSuchFile.
    if (code == condition) return *words;
  }
  // A reason outside the table keeps systemWords, or the code's own message when those are empty.
  return Shown(systemWords.empty() ? code.message() : systemWords);
}

}  // namespace quor
