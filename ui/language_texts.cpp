// The English and Russian text tables of the window, one row per text, both columns side by side.
#include "ui/language_texts.h"

#include <array>
#include <span>

namespace quor {
namespace {

struct TextRow {
  QString TLanguageTexts::*field;
  QString english;
  QString russian;
};

// The run's "please wait" line is padded with blanks so that it wipes out the longer time
// texts in the status line; the padding is written out as counts to keep it checkable.
QString Spaced(qsizetype before, const QString& text, qsizetype after) {
  return QString(before, u' ') + text + QString(after, u' ');
}

using namespace Qt::StringLiterals;
using T = TLanguageTexts;

std::span<const TextRow> Rows() {
  static const auto rows = std::to_array<TextRow>({
      // Texts the other parts of the window compose their messages from.
      {&T::FTextTimeLeft, u"Average Time Left: "_s, u"Примерное время до завершения: "_s},
      {&T::FTextElapsed, u"Elapsed Time: "_s, u"Затраченное время: "_s},
      {&T::FTextCreatingNew, u"Creating New "_s, u"Создание нового "_s},
      {&T::FTextCanceling, Spaced(3, u"C A N C E L I N G . . .  P L E A S E   W A I T"_s, 43),
       Spaced(3, u"О Т М Е Н Я Е Т С Я . . .  П О Д О Ж Д И Т Е"_s, 43)},
      {&T::FTextSelectFolder, u"Select folder for saving the compressed files"_s,
       u"Выберите папку для сохранения сжатых файлов"_s},
      {&T::FTextNewIndex, u"New 05.CMP"_s, u"Новый 05.CMP"_s},
      {&T::FTextForbiddenName, u"Forbidden file name "_s, u"Недопустимое имя файла "_s},
      {&T::FTextAlreadyAdded, u"This file has been already added ! ! !"_s, u"Этот файл уже был добавлен ранее ! ! !"_s},
      {&T::FTextFilesAdded, u" File(s) added"_s, u" файл(ов) добавлено"_s},
      {&T::FTextOrReplaced, u" or replaced"_s, u" или заменено"_s},
      {&T::FTextFilesDeleted, u" File(s) deleted."_s, u" файл(ов) удалено"_s},
      {&T::FTextOutputFolder, u"Output Folder: "_s, u"Выходная папка: "_s},
      {&T::FTextCalculating, u"Calculating time . . . "_s, u"Расчет времени . . . "_s},
      {&T::FTextSelectType, u"  Select Compression Type"_s, u"  Выберите тип сжатия"_s},

      // Captions of the controls, in the order the switch applies them.
      {&T::AddFilesBtn, u"Add File(s)"_s, u"Добавить"_s},
      {&T::AddFilesItem, u"Add File(s)"_s, u"Добавить файл(ы)"_s},
      {&T::AddFilesinFolderItem, u"Add File(s) in Folder"_s, u"Добавить файл(ы) в папку"_s},
      {&T::ExitMenuItem, u"Exit"_s, u"Выход"_s},
      {&T::OutFolderBtn, u"Out Folder"_s, u"Вых. Папка"_s},
      {&T::StartBtn, u"START"_s, u"СТАРТ"_s},
      {&T::CancelBtn, u"CANCEL"_s, u"ОТМЕНА"_s},
      {&T::Label1, u"Add or drag-and-drop files here"_s, u"Добавьте или перетащите сюда файлы"_s},
      {&T::ReadyPanel, u"READY"_s, u"ГОТОВО"_s},
      {&T::DeleteFileAction, u"Delete"_s, u"Удалить"_s},
      {&T::UndoAction, u"Undo"_s, u"Отменить"_s},
      {&T::FileMenuItem, u"File"_s, u"Файл"_s},
      {&T::EditMenuItem, u"Edit"_s, u"Правка"_s},
      {&T::SettingsMenuItem, u"Settings"_s, u"Настройки"_s},
      {&T::AboutMenuItem, u"About"_s, u"О программе"_s},
      {&T::CreateNewMenuItem, u"Create New"_s, u"Создать новый"_s},
      {&T::OpenCmpMenuItem, u"Open 05.CMP"_s, u"Открыть 05.CMP"_s},
      {&T::CmpLevelLabel, u"Compression Level (Type 2)"_s, u"Степень сжатия (Тип 2)"_s},
      {&T::HoffmanCheckBox, u" Hoffman algorittm (Type 2)"_s, u"Алгоритм Хоффмана (Тип 2)"_s},
      {&T::DeflateLabel, u"Library (Type 2)"_s, u"Библиотека (Тип 2)"_s},
      {&T::MaxCharsLabel, u"Maximum Chars (Type 1)"_s, u"Длина словаря (Тип 1)"_s},
      {&T::ThresholdLabel, u"Threshold (Type 1)"_s, u"Порог (Тип 1)"_s},
      {&T::ThreadsLabel, u"Number of Threads"_s, u"Количество потоков"_s},
      {&T::DefaultPanelBtn, u"Default"_s, u"По умолчанию"_s},

      // The prompt of "Add File(s) in Folder" (two blanks before "or").
      {&T::FolderPromptCaption, u"Input Folder Name"_s, u"Введите название папки"_s},
      {&T::FolderPromptText, u"Example: COVERAGE  or COVERAGE/LEXUS"_s, u"Пример: COVERAGE  или COVERAGE/LEXUS"_s},

      // A folder prefix that cannot be used.
      {&T::FolderRefused, u"The folder \"%1\" %2."_s, u"Папка \"%1\" %2."_s},
      {&T::PrefixNotInCodePage, u"holds a character that the code page of the index's names cannot hold"_s,
       u"содержит символ, которого нет в кодовой странице имён индекса"_s},
      {&T::PrefixAbsolute, u"is an absolute path; the folder must lie inside the output folder"_s,
       u"задана абсолютным путём; папка должна лежать внутри выходной папки"_s},
      {&T::PrefixControlCharacter, u"holds a control character, which a folder name cannot hold"_s,
       u"содержит управляющий символ, недопустимый в имени папки"_s},
      {&T::PrefixForbiddenCharacter, u"holds \"%1\", which a folder name cannot hold"_s,
       u"содержит символ \"%1\", недопустимый в имени папки"_s},
      {&T::PrefixEmptyFolderName, u"has an empty folder name (a leading, trailing or doubled \"/\")"_s,
       u"содержит пустое имя папки (\"/\" в начале, в конце или два подряд)"_s},
      {&T::PrefixLeavesOutputFolder, u"has the folder name \"%1\", which leaves the output folder"_s,
       u"содержит имя папки \"%1\", которое выводит за пределы выходной папки"_s},
      {&T::PrefixEndsInBlankOrDot, u"has a folder name that ends in a blank or a dot"_s,
       u"содержит имя папки, оканчивающееся пробелом или точкой"_s},

      // Accessible names and the meaning of the list's pictures.
      {&T::StartPanelName, u"Quor Compressor start picture"_s, u"Заставка Quor Compressor"_s},
      {&T::AboutPictureName, u"Quor Compressor picture"_s, u"Рисунок Quor Compressor"_s},
      {&T::FileListName, u"File list"_s, u"Список файлов"_s},
      {&T::ProgressBarName, u"Progress"_s, u"Ход выполнения"_s},
      {&T::FileCountName, u"Number of files"_s, u"Количество файлов"_s},
      {&T::NewIndexNode, u"New index"_s, u"Новый индекс"_s},
      {&T::OpenedIndexNode, u"Opened index"_s, u"Открытый индекс"_s},
      {&T::NewFileNode, u"New file, compressed by the next run"_s, u"Новый файл, будет сжат при следующем запуске"_s},
      {&T::CarriedOverNode, u"Entry carried over from the opened 05.CMP"_s, u"Запись, перенесённая из открытого 05.CMP"_s},

      // The run. FailedFiles is followed by one line per failed file.
      {&T::RunGridName, u"Files being compressed"_s, u"Сжимаемые файлы"_s},
      {&T::GridFileColumn, u"File"_s, u"Файл"_s},
      {&T::GridDoneColumn, u"Chunks done"_s, u"Сжато блоков"_s},
      {&T::GridCountColumn, u"Chunks in all"_s, u"Всего блоков"_s},
      {&T::GridPercentColumn, u"Done"_s, u"Готово"_s},
      {&T::GridBarColumn, u"Progress bar"_s, u"Полоса хода"_s},
      {&T::EntryFailed, u"failed"_s, u"ошибка"_s},
      {&T::FailedFiles, u"Files that could not be compressed: %1"_s, u"Файлов, которые не удалось сжать: %1"_s},
      {&T::NothingWritten, u"No 05.CMP was written; the output folder is as it was."_s,
       u"Файл 05.CMP не записан; выходная папка осталась прежней."_s},
      {&T::PutBackByTheNextRun, u"No 05.CMP was written; the next run in the output folder puts it back as it was."_s,
       u"Файл 05.CMP не записан; следующий запуск в выходной папке вернёт её в прежнее состояние."_s},
      {&T::InterruptedCommitFinished,
       u"Before this run, a commit that an earlier run left unfinished was finished: the new %1 and its data files are in place."_s,
       u"Перед этим запуском завершена запись, прерванная прошлым запуском: новый %1 и его файлы данных на месте."_s},
      {&T::InterruptedCommitUndone,
       u"Before this run, a commit that an earlier run left unfinished was undone: the old %1 and its data files are as they were."_s,
       u"Перед этим запуском отменена запись, прерванная прошлым запуском: прежний %1 и его файлы данных остались как были."_s},
      {&T::UnfinishedFilesRemoved,
       u"Before this run, unfinished files of an interrupted run were removed from the output folder: %1."_s,
       u"Перед этим запуском из выходной папки удалены незавершённые файлы прерванного запуска: %1."_s},
      {&T::UnusableName, u"This file name cannot be an entry name: "_s, u"Это имя файла не может быть именем записи: "_s},

      // What the batch refuses and has to say.
      {&T::ReplaceIndex, u"%1 already exists and was not opened: replace it?"_s,
       u"%1 уже существует и не был открыт: заменить его?"_s},
      {&T::RefusedIndexReplaced, u"%1: already exists and was not opened; it is replaced only when you agree"_s,
       u"%1: уже существует и не был открыт; он заменяется только с вашего согласия"_s},
      {&T::RefusedOverwrite, u"%1: would be written over by %2"_s, u"%1: был бы перезаписан файлом %2"_s},
      {&T::RefusedNothingToCompress, u"No file to compress"_s, u"Нет файлов для сжатия"_s},
      {&T::RefusedNameNotInCodePage, u"%1: the index's code page cannot hold this entry name"_s,
       u"%1: кодовая страница индекса не может содержать это имя записи"_s},
      {&T::RefusedUnreadable, u"%1: cannot be read (%2)"_s, u"%1: не удаётся прочитать (%2)"_s},
      {&T::RefusedIndexOfAnotherFolder, u"%1: lies in another folder than the output folder"_s,
       u"%1: лежит не в выходной папке"_s},
      {&T::RefusedFolderBusy, u"%1: another run is writing into this folder; try again when it has ended"_s,
       u"%1: в эту папку пишет другой запуск; попробуйте снова, когда он закончится"_s},
      {&T::RunNotices, u"The run has ended; note:"_s, u"Запуск завершён; обратите внимание:"_s},
      {&T::NoticeCarriedWithoutDataFile, u"%1: carried over, but the output folder holds no such data file"_s,
       u"%1: перенесена, но в выходной папке нет такого файла данных"_s},
      {&T::NoticeRecordWithoutMagic, u"%1: the header record does not begin with \"BCMP\"; carried over unchanged"_s,
       u"%1: запись заголовка не начинается с \"BCMP\"; перенесена без изменений"_s},
      {&T::NoticeStoredWhole, u"%1: a stored chunk of it would read back as a compressed one; the file is stored whole"_s,
       u"%1: несжатый блок читался бы как сжатый; файл сохранён целиком"_s},
      {&T::NoticeDataFileLeftBehind, u"%1: listed by the replaced 05.CMP only; left in place"_s,
       u"%1: был только в заменённом 05.CMP; оставлен на месте"_s},
      {&T::NoticeFileReplaced, u"%1 replaces %2 as entry %3"_s, u"%1 заменяет %2 в записи %3"_s},
      {&T::IndexChanged, u"05.CMP changed since it was read; open it again"_s,
       u"05.CMP изменился после чтения; откройте его снова"_s},
  });
  return rows;
}

TLanguageTexts Column(bool russian) {
  TLanguageTexts texts;
  for (const TextRow& row : Rows()) texts.*row.field = russian ? row.russian : row.english;
  return texts;
}

}  // namespace

const TLanguageTexts& TLanguageTexts::For(qint32 language) {
  static const TLanguageTexts english = Column(false);
  static const TLanguageTexts russian = Column(true);
  return language == 0 ? english : russian;
}

}  // namespace quor
