// The texts of the window that follow the interface language.
#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

namespace quor {

// The window's texts in one language. The first fourteen are the texts that the list, the
// folder choice and the run compose their messages from; then come the captions that the
// language switch puts on the window's controls, each named after its control; then the texts
// of the folder prompt, of a refused folder prefix and of the accessible names; last those of
// the run.
struct LanguageTexts {
  QString timeLeft;
  QString elapsed;
  QString creatingNew;
  QString canceling;
  QString selectFolder;
  QString newIndex;
  QString forbiddenName;
  QString alreadyAdded;
  QString filesAdded;
  QString orReplaced;
  QString filesDeleted;
  QString outputFolder;
  QString calculating;
  QString selectType;

  QString addFilesButton;
  QString addFilesAction;
  QString addFilesInFolderAction;
  QString exitAction;
  QString outputFolderButton;
  QString startButton;
  QString cancelButton;
  QString statusLine;
  QString readyPanel;
  QString deleteAction;
  QString undoAction;
  QString fileMenu;
  QString editMenu;
  QString settingsAction;
  QString aboutAction;
  QString createNewAction;
  QString openIndexAction;
  QString levelLabel;
  QString huffmanOnlyBox;
  QString libraryLabel;
  QString maxCharsLabel;
  QString thresholdLabel;
  QString threadsLabel;
  QString defaultButton;

  // The prompt of "Add File(s) in Folder".
  QString folderPromptCaption;
  QString folderPromptText;

  // A refused folder prefix: folderRefused with the prefix (%1) and one of the reasons (%2),
  // two of which name the character or folder name at fault (%1 of their own).
  QString folderRefused;
  QString prefixNotInCodePage;
  QString prefixAbsolute;
  QString prefixControlCharacter;
  QString prefixForbiddenCharacter;
  QString prefixEmptyFolderName;
  QString prefixLeavesOutputFolder;
  QString prefixEndsInBlankOrDot;

  // What screen readers and UI automation call the controls that show no caption of their own,
  // and what they say a list node's picture means.
  QString startPictureName;
  QString aboutPictureName;
  QString fileListName;
  QString progressBarName;
  QString fileCountName;
  QString newIndexNode;
  QString openedIndexNode;
  QString newFileNode;
  QString carriedOverNode;

  // The run: the grid's accessible name and what each of its columns holds, the word a failed
  // file's row shows, and the messages of a run that writes no index.
  QString runGridName;
  QString gridFileColumn;
  QString gridDoneColumn;
  QString gridCountColumn;
  QString gridPercentColumn;
  QString gridBarColumn;
  QString entryFailed;
  // After the number of chunks done in a second.
  QString chunksPerSecond;
  // What the type dialog's mark means, for a screen reader.
  QString markedTypeMeaning;
  QString failedFiles;
  QString nothingWritten;
  QString leftForNextCommand;
  QString InterruptedCommitFinished;
  QString InterruptedCommitUndone;
  QString UnfinishedFilesRemoved;
  // A file that no entry name can carry, named after the text.
  QString unusableName;
  // The system's common reasons in the window's words (other reasons keep the system's own).
  QString reasonNoSuchFile;
  QString reasonAccessDenied;
  QString reasonDiskFull;
  QString reasonReadOnly;
  QString reasonNameTooLong;
  QString reasonNotAFolder;
  QString reasonIsAFolder;
  QString reasonInUse;
  QString reasonTooManyOpenFiles;
  QString reasonInputOutput;
  // A source lying where its own data file would be written (%1); an opened index (%1) changed
  // since it was read, and the button that reads it again keeping the listed new files.
  QString refusedOwnDataFile;
  QString indexChangedSinceOpened;
  QString reopenIndexButton;
  // What screen readers call the status bar panel while it shows the chunks done per second.
  QString throughputName;
  // What the batch refuses (START then writes nothing) and has to say, each with the files
  // and entries it concerns as %1, %2 and %3, and the question before a 05.CMP that was not
  // opened is replaced.
  QString replaceIndex;
  QString refusedIndexReplaced;
  QString refusedOverwrite;
  QString refusedNothingToCompress;
  QString refusedNameNotInCodePage;
  QString refusedUnreadable;
  QString refusedIndexOfAnotherFolder;
  QString refusedFolderBusy;
  QString runNotices;
  QString noticeCarriedWithoutDataFile;
  QString noticeRecordWithoutMagic;
  QString noticeStoredWhole;
  QString noticeDataFileLeftBehind;
  QString noticeFileReplaced;
  QString indexChanged;

  // The File menu's command that adds the files lying in a folder.
  QString addFolderAction;
  // The code page of entry names: the settings panel's choice, why it is closed, and what a
  // file name it cannot hold is told with. unusableNameWhy gives the reason for unusableName:
  // the character (%1), its code (%2) and the code page (%3); choiceOfCodePage points at the
  // other code page (%1) when that one holds the character.
  QString codePageLabel;
  QString codePageWestern;
  QString codePageCyrillic;
  QString codePageClosed;
  QString unusableNameNotInCodePage;
  QString unusableNameNotUtf8;
  QString unusableNameControlCharacter;
  QString unusableNameFolderSeparator;
  QString unusableNameDriveSeparator;
  QString choiceOfCodePage;
  // Files that left the list when the code page changed (%1), one per line after it.
  QString leftWithCodePage;
  QString moreFiles;

  // Every text in the language whose translation is installed (see interface_language.h), in
  // English when none is. Main thread only, as Qt's translators are.
  static LanguageTexts Translated();
  // The English of every text, as the translation files know them.
  static std::vector<const char*> EnglishSources();
};

}  // namespace quor
