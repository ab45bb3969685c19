// The texts of the window that follow the interface language. English is written here; the
// translations are in translations/quor_<language>.ts (Qt Linguist opens them), built into the
// program and installed by the language switch (interface_language.h).
#include "ui/language_texts.h"

#include <QCoreApplication>

#include <array>
#include <span>

namespace quor {
namespace {

// Pairs each QString field of LanguageTexts with its English source in one constant table and
// derives both public functions from it. Translated() walks the table, asks Qt for the translation
// of each source and stores the answer through the row's member pointer. EnglishSources() walks
// the same table and hands out the sources alone, so the two cannot disagree about which texts
// exist. Nothing here remembers a language: the result depends on the translators installed at the
// moment of the call, so InstallLanguage() has to run before Translated(), and a struct filled
// earlier keeps its old texts.
constexpr const char* kContext = "LanguageTexts";

// Both members are plain pointers, which lets the whole table be a compile-time constant. A
// QString in place of the English pointer would have to be constructed at run time.
struct TextRow {
  // A pointer to member: it names a field without naming an object, so one table can fill any
  // LanguageTexts, as texts.*row.field. The compiler accepts only QString fields of this struct,
  // but it cannot tell whether the field suits the English beside it. If two rows named the same
  // field, the later one would overwrite the earlier and the other field would stay empty.
  QString LanguageTexts::*field;
  // Both the English text to show and the key the translation is looked up by. Changing even a
  // blank or a full stop makes a new key: until the translation files hold it too, the lookup
  // finds nothing and the English appears in the other language. It points at a string literal, so
  // it stays valid for the whole run and nobody frees it.
  const char* english;
};

using T = LanguageTexts;

// Gives both callers the same rows as a view, without copying them or fixing their number in the
// signature. A new text needs a field in the struct and a row here; a field without a row
// compiles, but stays an empty string in each language. The order of the rows does not affect
// Translated(), since each row writes its own field, but it is the order of the list from
// EnglishSources().
std::span<const TextRow> Rows() {
  // std::to_array counts the rows itself. QT_TRANSLATE_NOOP translates nothing: it yields the bare
  // English and marks it for Qt's lupdate tool, which reads the source text, so the context has to
  // stand in each row as a literal and equal kContext. Neighbouring literals are joined into one
  // source, so the blank at the end of a piece matters: "the folder " and "must lie" give "the
  // folder must lie". Blanks at the ends of a text, as in "Elapsed Time: ", belong to it, and a
  // translation has to keep the %1, %2 and %3 of its source.
  static constexpr auto rows = std::to_array<TextRow>({
      // Texts the other parts of the window compose their messages from.
      {&T::timeLeft, QT_TRANSLATE_NOOP("LanguageTexts", "Average Time Left: ")},
      {&T::elapsed, QT_TRANSLATE_NOOP("LanguageTexts", "Elapsed Time: ")},
      {&T::creatingNew, QT_TRANSLATE_NOOP("LanguageTexts", "Creating New ")},
      {&T::canceling, QT_TRANSLATE_NOOP("LanguageTexts", "C A N C E L I N G . . .  P L E A S E   W A I T")},
      {&T::selectFolder, QT_TRANSLATE_NOOP("LanguageTexts", "Select folder for saving the compressed files")},
      {&T::newIndex, QT_TRANSLATE_NOOP("LanguageTexts", "New 05.CMP")},
      {&T::forbiddenName, QT_TRANSLATE_NOOP("LanguageTexts", "Forbidden file name ")},
      {&T::alreadyAdded, QT_TRANSLATE_NOOP("LanguageTexts", "This file has been already added ! ! !")},
      {&T::filesAdded, QT_TRANSLATE_NOOP("LanguageTexts", " File(s) added")},
      {&T::orReplaced, QT_TRANSLATE_NOOP("LanguageTexts", " or replaced")},
      {&T::filesDeleted, QT_TRANSLATE_NOOP("LanguageTexts", " File(s) deleted.")},
      {&T::outputFolder, QT_TRANSLATE_NOOP("LanguageTexts", "Output Folder: ")},
      {&T::calculating, QT_TRANSLATE_NOOP("LanguageTexts", "Calculating time . . . ")},
      {&T::selectType, QT_TRANSLATE_NOOP("LanguageTexts", "  Select Compression Type")},

      // Captions of the controls, in the order the switch applies them. A "&" marks the letter
      // that reaches the control with Alt, one per menu or panel.
      {&T::addFilesButton, QT_TRANSLATE_NOOP("LanguageTexts", "A&dd File(s)")},
      {&T::addFilesAction, QT_TRANSLATE_NOOP("LanguageTexts", "&Add File(s)")},
      {&T::addFilesInFolderAction, QT_TRANSLATE_NOOP("LanguageTexts", "Add File(s) in &Folder")},
      {&T::exitAction, QT_TRANSLATE_NOOP("LanguageTexts", "E&xit")},
      {&T::outputFolderButton, QT_TRANSLATE_NOOP("LanguageTexts", "&Out Folder")},
      {&T::startButton, QT_TRANSLATE_NOOP("LanguageTexts", "S&TART")},
      {&T::cancelButton, QT_TRANSLATE_NOOP("LanguageTexts", "&CANCEL")},
      {&T::statusLine, QT_TRANSLATE_NOOP("LanguageTexts", "Add or drag-and-drop files here")},
      {&T::readyPanel, QT_TRANSLATE_NOOP("LanguageTexts", "READY")},
      {&T::deleteAction, QT_TRANSLATE_NOOP("LanguageTexts", "&Delete")},
      {&T::undoAction, QT_TRANSLATE_NOOP("LanguageTexts", "&Undo")},
      {&T::fileMenu, QT_TRANSLATE_NOOP("LanguageTexts", "&File")},
      {&T::editMenu, QT_TRANSLATE_NOOP("LanguageTexts", "&Edit")},
      {&T::settingsAction, QT_TRANSLATE_NOOP("LanguageTexts", "&Settings")},
      {&T::aboutAction, QT_TRANSLATE_NOOP("LanguageTexts", "&About")},
      {&T::createNewAction, QT_TRANSLATE_NOOP("LanguageTexts", "Create &New")},
      {&T::openIndexAction, QT_TRANSLATE_NOOP("LanguageTexts", "&Open 05.CMP")},
      {&T::levelLabel, QT_TRANSLATE_NOOP("LanguageTexts", "Compression &Level (Type 2)")},
      {&T::huffmanOnlyBox, QT_TRANSLATE_NOOP("LanguageTexts", " &Hoffman algorittm (Type 2)")},
      {&T::libraryLabel, QT_TRANSLATE_NOOP("LanguageTexts", "L&ibrary (Type 2)")},
      {&T::maxCharsLabel, QT_TRANSLATE_NOOP("LanguageTexts", "&Maximum Chars (Type 1)")},
      {&T::thresholdLabel, QT_TRANSLATE_NOOP("LanguageTexts", "Th&reshold (Type 1)")},
      {&T::threadsLabel, QT_TRANSLATE_NOOP("LanguageTexts", "N&umber of Threads")},
      {&T::defaultButton, QT_TRANSLATE_NOOP("LanguageTexts", "Default")},

      // The prompt of "Add File(s) in Folder" (two blanks before "or").
      {&T::folderPromptCaption, QT_TRANSLATE_NOOP("LanguageTexts", "Input Folder Name")},
      {&T::folderPromptText, QT_TRANSLATE_NOOP("LanguageTexts", "Example: COVERAGE  or COVERAGE/LEXUS")},

      // A folder prefix that cannot be used.
      {&T::folderRefused, QT_TRANSLATE_NOOP("LanguageTexts", "The folder \"%1\" %2.")},
      {&T::prefixNotInCodePage,
       QT_TRANSLATE_NOOP("LanguageTexts", "holds a character that the code page "
                                          "of the index's names cannot hold")},
      {&T::prefixAbsolute,
       QT_TRANSLATE_NOOP("LanguageTexts", "is an absolute path; the folder "
                                          "must lie inside the output folder")},
      {&T::prefixControlCharacter,
       QT_TRANSLATE_NOOP("LanguageTexts", "holds a control character, which "
                                          "a folder name cannot hold")},
      {&T::prefixForbiddenCharacter,
       QT_TRANSLATE_NOOP("LanguageTexts", "holds \"%1\", which a folder "
                                          "name cannot hold")},
      {&T::prefixEmptyFolderName,
       QT_TRANSLATE_NOOP("LanguageTexts", "has an empty folder name (a leading, "
                                          "trailing or doubled \"/\")")},
      {&T::prefixLeavesOutputFolder,
       QT_TRANSLATE_NOOP("LanguageTexts", "has the folder name \"%1\", which "
                                          "leaves the output folder")},
      {&T::prefixEndsInBlankOrDot,
       QT_TRANSLATE_NOOP("LanguageTexts", "has a folder name that "
                                          "ends in a blank or a dot")},

      // Accessible names and the meaning of the list's pictures.
      {&T::startPictureName, QT_TRANSLATE_NOOP("LanguageTexts", "Quor Compressor start picture")},
      {&T::aboutPictureName, QT_TRANSLATE_NOOP("LanguageTexts", "Quor Compressor picture")},
      {&T::fileListName, QT_TRANSLATE_NOOP("LanguageTexts", "File list")},
      {&T::progressBarName, QT_TRANSLATE_NOOP("LanguageTexts", "Progress")},
      {&T::fileCountName, QT_TRANSLATE_NOOP("LanguageTexts", "Number of files")},
      {&T::newIndexNode, QT_TRANSLATE_NOOP("LanguageTexts", "New index")},
      {&T::openedIndexNode, QT_TRANSLATE_NOOP("LanguageTexts", "Opened index")},
      {&T::newFileNode, QT_TRANSLATE_NOOP("LanguageTexts", "New file, compressed by the next run")},
      {&T::carriedOverNode, QT_TRANSLATE_NOOP("LanguageTexts", "Entry carried over from the opened 05.CMP")},

      // The run. failedFiles is followed by one line per failed file.
      {&T::runGridName, QT_TRANSLATE_NOOP("LanguageTexts", "Files being compressed")},
      {&T::gridFileColumn, QT_TRANSLATE_NOOP("LanguageTexts", "File")},
      {&T::gridDoneColumn, QT_TRANSLATE_NOOP("LanguageTexts", "Chunks done")},
      {&T::gridCountColumn, QT_TRANSLATE_NOOP("LanguageTexts", "Chunks in all")},
      {&T::gridPercentColumn, QT_TRANSLATE_NOOP("LanguageTexts", "Done")},
      {&T::gridBarColumn, QT_TRANSLATE_NOOP("LanguageTexts", "Progress bar")},
      {&T::entryFailed, QT_TRANSLATE_NOOP("LanguageTexts", "failed")},
      {&T::chunksPerSecond, QT_TRANSLATE_NOOP("LanguageTexts", " bl/s")},
      {&T::markedTypeMeaning, QT_TRANSLATE_NOOP("LanguageTexts", "type of the opened 05.CMP")},
      {&T::failedFiles, QT_TRANSLATE_NOOP("LanguageTexts", "Files that could not be compressed: %1")},
      {&T::nothingWritten,
       QT_TRANSLATE_NOOP("LanguageTexts", "No 05.CMP was written; the "
                                          "output folder is as it was.")},
      {&T::leftForNextCommand,
       QT_TRANSLATE_NOOP("LanguageTexts", "The run could not be committed or undone; the next "
                                          "command in the output folder finishes or undoes it.")},
      {&T::InterruptedCommitFinished,
       QT_TRANSLATE_NOOP("LanguageTexts", "Before this run, a commit that an earlier run left unfinished "
                                          "was finished: the new %1 and its data files are in place.")},
      {&T::InterruptedCommitUndone,
       QT_TRANSLATE_NOOP("LanguageTexts", "Before this run, a commit that an earlier run left unfinished "
                                          "was undone: the old %1 and its data files are as they were.")},
      {&T::UnfinishedFilesRemoved,
       QT_TRANSLATE_NOOP("LanguageTexts", "Before this run, unfinished files of an interrupted "
                                          "run were removed from the output folder: %1.")},
      {&T::unusableName, QT_TRANSLATE_NOOP("LanguageTexts", "This file name cannot be an entry name: ")},

      // The system's common reasons, a source in its own data file's place, a changed index and
      // its mend, the status panel's name during a run.
      {&T::reasonNoSuchFile, QT_TRANSLATE_NOOP("LanguageTexts", "no such file or folder")},
      {&T::reasonAccessDenied, QT_TRANSLATE_NOOP("LanguageTexts", "access denied")},
      {&T::reasonDiskFull, QT_TRANSLATE_NOOP("LanguageTexts", "no space left on the disk")},
      {&T::reasonReadOnly, QT_TRANSLATE_NOOP("LanguageTexts", "the disk is read-only")},
      {&T::reasonNameTooLong, QT_TRANSLATE_NOOP("LanguageTexts", "the file name or path is too long")},
      {&T::reasonNotAFolder, QT_TRANSLATE_NOOP("LanguageTexts", "a part of the path is not a folder")},
      {&T::reasonIsAFolder, QT_TRANSLATE_NOOP("LanguageTexts", "is a folder, not a file")},
      {&T::reasonInUse, QT_TRANSLATE_NOOP("LanguageTexts", "in use by another program")},
      {&T::reasonTooManyOpenFiles, QT_TRANSLATE_NOOP("LanguageTexts", "too many files are open")},
      {&T::reasonInputOutput, QT_TRANSLATE_NOOP("LanguageTexts", "the disk could not be read or written")},
      {&T::refusedOwnDataFile, QT_TRANSLATE_NOOP("LanguageTexts", "%1: lies in the output folder where its own compressed file would be written; move it elsewhere or choose another output folder")},
      {&T::indexChangedSinceOpened, QT_TRANSLATE_NOOP("LanguageTexts", "%1 was changed by another program after it was opened. Reopen it to build on it as it is now; the new files stay listed.")},
      {&T::reopenIndexButton, QT_TRANSLATE_NOOP("LanguageTexts", "&Reopen, keeping the listed files")},
      {&T::throughputName, QT_TRANSLATE_NOOP("LanguageTexts", "Chunks compressed per second")},

      // What the batch refuses and has to say.
      {&T::replaceIndex, QT_TRANSLATE_NOOP("LanguageTexts", "%1 already exists and was not opened: replace it?")},
      {&T::refusedIndexReplaced,
       QT_TRANSLATE_NOOP("LanguageTexts", "%1: already exists and was not opened; "
                                          "it is replaced only when you agree")},
      {&T::refusedOverwrite, QT_TRANSLATE_NOOP("LanguageTexts", "%1: would be written over by %2")},
      {&T::refusedNothingToCompress, QT_TRANSLATE_NOOP("LanguageTexts", "No file to compress")},
      {&T::refusedNameNotInCodePage,
       QT_TRANSLATE_NOOP("LanguageTexts", "%1: the index's code page "
                                          "cannot hold this entry name")},
      {&T::refusedUnreadable, QT_TRANSLATE_NOOP("LanguageTexts", "%1: cannot be read (%2)")},
      {&T::refusedIndexOfAnotherFolder,
       QT_TRANSLATE_NOOP("LanguageTexts", "%1: lies in another folder "
                                          "than the output folder")},
      {&T::refusedFolderBusy,
       QT_TRANSLATE_NOOP("LanguageTexts", "%1: another run is writing into this "
                                          "folder; try again when it has ended")},
      {&T::runNotices, QT_TRANSLATE_NOOP("LanguageTexts", "The run has ended; note:")},
      {&T::noticeCarriedWithoutDataFile,
       QT_TRANSLATE_NOOP("LanguageTexts", "%1: carried over, but the output "
                                          "folder holds no such data file")},
      {&T::noticeRecordWithoutMagic,
       QT_TRANSLATE_NOOP("LanguageTexts", "%1: the header record does not begin "
                                          "with \"BCMP\"; carried over unchanged")},
      {&T::noticeStoredWhole,
       QT_TRANSLATE_NOOP("LanguageTexts", "%1: a stored chunk of it would read back as "
                                          "a compressed one; the file is stored whole")},
      {&T::noticeDataFileLeftBehind,
       QT_TRANSLATE_NOOP("LanguageTexts", "%1: listed by the replaced "
                                          "05.CMP only; left in place")},
      {&T::noticeFileReplaced, QT_TRANSLATE_NOOP("LanguageTexts", "%1 replaces %2 as entry %3")},
      {&T::indexChanged, QT_TRANSLATE_NOOP("LanguageTexts", "05.CMP changed since it was read; open it again")},

      // The File menu's folder command; the code page of entry names, and the file names it
      // cannot hold.
      {&T::addFolderAction, QT_TRANSLATE_NOOP("LanguageTexts", "Add Fol&der...")},
      {&T::codePageLabel, QT_TRANSLATE_NOOP("LanguageTexts", "Code page of &names")},
      {&T::codePageWestern, QT_TRANSLATE_NOOP("LanguageTexts", "1252 Western")},
      {&T::codePageCyrillic, QT_TRANSLATE_NOOP("LanguageTexts", "1251 Cyrillic")},
      {&T::codePageClosed,
       QT_TRANSLATE_NOOP("LanguageTexts", "Changes before START; beside an opened 05.CMP, "
                                          "only while no new file is listed")},
      {&T::unusableNameNotInCodePage,
       QT_TRANSLATE_NOOP("LanguageTexts", "It holds \"%1\" (%2), which code page %3 cannot hold.")},
      {&T::unusableNameNotUtf8, QT_TRANSLATE_NOOP("LanguageTexts", "It holds the byte %1, which is not UTF-8.")},
      {&T::unusableNameControlCharacter,
       QT_TRANSLATE_NOOP("LanguageTexts", "Its path holds the control character %1.")},
      {&T::unusableNameFolderSeparator,
       QT_TRANSLATE_NOOP("LanguageTexts", "It holds \"%1\", which the units read as a folder separator.")},
      {&T::unusableNameDriveSeparator,
       QT_TRANSLATE_NOOP("LanguageTexts", "It holds \"%1\", which the units read as a drive separator.")},
      {&T::choiceOfCodePage, QT_TRANSLATE_NOOP("LanguageTexts", "To list it, choose code page %1 in Settings.")},
      {&T::leftWithCodePage,
       QT_TRANSLATE_NOOP("LanguageTexts", "Code page %1 cannot hold the names of these "
                                          "files; they have left the list:")},
      {&T::moreFiles, QT_TRANSLATE_NOOP("LanguageTexts", "... and %1 more")},
  });
  // The span only points at the array. Returning it is sound because the array is static; a local
  // one would be gone before the caller's loop began.
  return rows;
}

// The run's "please wait" line is padded with blanks so that it wipes out the longer time
// texts in the status line; the padding is written out as counts to keep it checkable.
QString Spaced(qsizetype before, const QString& text, qsizetype after) {
  // The counts are the blanks to add on each side, not a total width, so the result grows with the
  // text: Spaced(3, "AB", 2) is three blanks, AB and two blanks, seven characters in all. A count
  // of zero adds nothing on that side.
  return QString(before, u' ') + text + QString(after, u' ');
}

}  // namespace

// Builds a complete new struct on each call, with one lookup per row, and only then pads the one
// text that needs it. It changes no shared state, so it can be called again after each switch of
// language.
LanguageTexts LanguageTexts::Translated() {
  LanguageTexts texts;
  // Qt searches the installed translators for the source under kContext, the most recently
  // installed first, and returns the source itself when none has it. For the row of timeLeft the
  // key is "Average Time Left: ": with the Russian translation installed the field gets its
  // Russian text, and with none it gets the English. A translation that lacks a single text
  // therefore leaves that text in English, not empty.
  for (const TextRow& row : Rows()) texts.*row.field = QCoreApplication::translate(kContext, row.english);
  // Has to follow the loop, which would otherwise overwrite the padded text with the bare one. The
  // padding is added after the lookup, so neither the key nor the translation contains it. The
  // English text has 46 characters and becomes 3 + 46 + 43 = 92; a translation of another length
  // gets the same 46 blanks and so ends at another width.
  texts.canceling = Spaced(3, texts.canceling, 43);
  // The caller gets its own strings, with no tie to the translators: removing one later does not
  // alter them.
  return texts;
}

// Reads the table alone and asks no translator, so the result is the same whichever language is
// installed. The sources are the exact lookup keys, with their "&", %1 and outer blanks.
std::vector<const char*> LanguageTexts::EnglishSources() {
  std::vector<const char*> sources;
  // Copies the pointer, not the characters; the literals outlive the vector. The text of canceling
  // goes in without the padding that Translated() adds, as the translation files have to match the
  // unpadded key.
  for (const TextRow& row : Rows()) sources.push_back(row.english);
  return sources;
}

}  // namespace quor
