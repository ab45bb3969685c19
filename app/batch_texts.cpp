// Refusals and notices in the window's words.
#include "app/batch_texts.h"

#include <QDir>

#include "engine/text/path_text.h"

namespace quor {

namespace {

QString Shown(const std::filesystem::path& path) { return QDir::toNativeSeparators(QString::fromStdString(PathText(path))); }

QString Shown(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

QString RefusalText(const TLanguageTexts& t, const Refusal& r) {
  switch (r.kind) {
    case RefusalKind::kIndexWouldBeReplaced: return t.RefusedIndexReplaced.arg(Shown(r.path));
    case RefusalKind::kSourceWouldBeOverwritten: return t.RefusedOverwrite.arg(Shown(r.path), Shown(r.other));
    case RefusalKind::kNothingToCompress: return t.RefusedNothingToCompress;
    case RefusalKind::kNameNotInCodePage: return t.RefusedNameNotInCodePage.arg(Shown(r.name));
    case RefusalKind::kSourceUnreadable: return t.RefusedUnreadable.arg(Shown(r.path), Shown(r.reason));
    case RefusalKind::kIndexOfAnotherFolder: return t.RefusedIndexOfAnotherFolder.arg(Shown(r.path));
    case RefusalKind::kFolderBusy: return t.RefusedFolderBusy.arg(Shown(r.path));
    case RefusalKind::kIndexChanged: return Shown(r.path) + QStringLiteral(": ") + t.IndexChanged;
    case RefusalKind::kCannotStart: return Shown(r.path) + QStringLiteral(": ") + Shown(r.reason);
  }
  return Shown(r.reason);
}

QString NoticeText(const TLanguageTexts& t, const Notice& n) {
  switch (n.kind) {
    case NoticeKind::kCarriedWithoutDataFile: return t.NoticeCarriedWithoutDataFile.arg(Shown(n.name));
    case NoticeKind::kCarriedRecordWithoutMagic: return t.NoticeRecordWithoutMagic.arg(Shown(n.name));
    case NoticeKind::kInterruptedCommitFinished: return t.InterruptedCommitFinished.arg(Shown(n.other));
    case NoticeKind::kInterruptedCommitUndone: return t.InterruptedCommitUndone.arg(Shown(n.other));
    case NoticeKind::kUnfinishedFilesRemoved: return t.UnfinishedFilesRemoved.arg(n.count);
    case NoticeKind::kStoredWhole: return t.NoticeStoredWhole.arg(Shown(n.path));
    case NoticeKind::kDataFileLeftBehind: return t.NoticeDataFileLeftBehind.arg(Shown(n.path));
    case NoticeKind::kEntryReplaced: return t.NoticeFileReplaced.arg(Shown(n.path), Shown(n.other), Shown(n.name));
  }
  return Shown(n.reason);
}

QString FailureText(const TLanguageTexts& t, const Error& failure) {
  if (failure.kind() == ErrorKind::kIndexChanged) return Shown(failure.file()) + QStringLiteral(": ") + t.IndexChanged;
  return QString::fromUtf8(failure.what());
}

}  // namespace quor
