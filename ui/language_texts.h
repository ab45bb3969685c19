// The texts of the window that follow the UI language, English and Russian.
#pragma once

#include <QString>
#include <QtGlobal>

namespace quor {

// One language's column of the window's text tables. The first fourteen are the texts that the
// list, the folder choice and the run compose their messages from; the rest are the captions
// that the language switch puts on the window's controls, each named after its control.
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
  QString MaxCharsLabel;
  QString ThresholdLabel;
  QString ThreadsLabel;
  QString DefaultPanelBtn;

  // The English column for 0, the Russian one for every other value. The result lives as long
  // as the program.
  static const TLanguageTexts& For(qint32 language);
};

}  // namespace quor
