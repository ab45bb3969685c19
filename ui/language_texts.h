// The texts of the window that follow the UI language, English and Russian.
#pragma once

#include <QString>
#include <QtGlobal>

namespace quor {

// One language's column of the window's text tables. The first fourteen are the texts that the
// list, the folder choice and the run compose their messages from; then come the captions
// that the language switch puts on the window's controls, each named after its control; then
// the texts of the folder prompt, of a refused folder prefix and of the accessible names; last
// those of the run.
struct TLanguageTexts {
  QString FTextTimeLeft;
  QString FTextElapsed;
  QString FTextCreatingNew;
  QString FTextCanceling;
  QString FTextSelectFolder;
  QString FTextNewIndex;
  QString FTextForbiddenName;
  QString FTextAlreadyAdded;
  QString FTextFilesAdded;
  QString FTextOrReplaced;
  QString FTextFilesDeleted;
  QString FTextOutputFolder;
  QString FTextCalculating;
  QString FTextSelectType;

  QString AddFilesBtn;
  QString AddFilesItem;
  QString AddFilesinFolderItem;
  QString ExitMenuItem;
  QString OutFolderBtn;
  QString StartBtn;
  QString CancelBtn;
  QString Label1;
  QString ReadyPanel;
  QString DeleteFileAction;
  QString UndoAction;
  QString FileMenuItem;
  QString EditMenuItem;
  QString SettingsMenuItem;
  QString AboutMenuItem;
  QString CreateNewMenuItem;
  QString OpenCmpMenuItem;
  QString CmpLevelLabel;
  QString HoffmanCheckBox;
  QString DeflateLabel;
  QString MaxCharsLabel;
  QString ThresholdLabel;
  QString ThreadsLabel;
  QString DefaultPanelBtn;

  // The prompt of "Add File(s) in Folder".
  QString FolderPromptCaption;
  QString FolderPromptText;

  // A refused folder prefix: FolderRefused with the prefix (%1) and one of the reasons (%2),
  // two of which name the character or folder name at fault (%1 of their own).
  QString FolderRefused;
  QString PrefixNotInCodePage;
  QString PrefixAbsolute;
  QString PrefixControlCharacter;
  QString PrefixForbiddenCharacter;
  QString PrefixEmptyFolderName;
  QString PrefixLeavesOutputFolder;
  QString PrefixEndsInBlankOrDot;

  // What screen readers and UI automation call the controls that show no caption of their own,
  // and what they say a list node's picture means.
  QString StartPanelName;
  QString AboutPictureName;
  QString FileListName;
  QString ProgressBarName;
  QString FileCountName;
  QString NewIndexNode;
  QString OpenedIndexNode;
  QString NewFileNode;
  QString CarriedOverNode;

  // The run: the grid's accessible name and what each of its columns holds, the word a failed
  // file's row shows, and the messages of a run that writes no index.
  QString RunGridName;
  QString GridFileColumn;
  QString GridDoneColumn;
  QString GridCountColumn;
  QString GridPercentColumn;
  QString GridBarColumn;
  QString EntryFailed;
  QString FailedFiles;
  QString NothingWritten;
  QString PutBackByTheNextRun;
  QString InterruptedCommitFinished;
  QString InterruptedCommitUndone;
  QString UnfinishedFilesRemoved;
  // A file that no entry name can carry, named after the text.
  QString UnusableName;
  // What the batch refuses (START then writes nothing) and has to say, each with the files
  // and entries it concerns as %1, %2 and %3, and the question before a 05.CMP that was not
  // opened is replaced.
  QString ReplaceIndex;
  QString RefusedIndexReplaced;
  QString RefusedOverwrite;
  QString RefusedNothingToCompress;
  QString RefusedNameNotInCodePage;
  QString RefusedUnreadable;
  QString RefusedIndexOfAnotherFolder;
  QString RefusedFolderBusy;
  QString RunNotices;
  QString NoticeCarriedWithoutDataFile;
  QString NoticeRecordWithoutMagic;
  QString NoticeStoredWhole;
  QString NoticeDataFileLeftBehind;
  QString NoticeFileReplaced;
  QString IndexChanged;

  // The English column for 0, the Russian one for every other value. The result lives as long
  // as the program.
  static const TLanguageTexts& For(qint32 language);
};

}  // namespace quor
