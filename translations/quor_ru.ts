<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en_GB">
<context>
    <name>LanguageTexts</name>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Average Time Left: </source>
        <translation>Примерное время до завершения: </translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Elapsed Time: </source>
        <translation>Затраченное время: </translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Creating New </source>
        <translation>Создание нового </translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>C A N C E L I N G . . .  P L E A S E   W A I T</source>
        <translation>О Т М Е Н Я Е Т С Я . . .  П О Д О Ж Д И Т Е</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Select folder for saving the compressed files</source>
        <translation>Выберите папку для сохранения сжатых файлов</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>New 05.CMP</source>
        <translation>Новый 05.CMP</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Forbidden file name </source>
        <translation>Недопустимое имя файла </translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>This file has been already added ! ! !</source>
        <translation>Этот файл уже был добавлен ранее ! ! !</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source> File(s) added</source>
        <translation> файл(ов) добавлено</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source> or replaced</source>
        <translation> или заменено</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source> File(s) deleted.</source>
        <translation> файл(ов) удалено</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Output Folder: </source>
        <translation>Выходная папка: </translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Calculating time . . . </source>
        <translation>Расчет времени . . . </translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>  Select Compression Type</source>
        <translation>  Выберите тип сжатия</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>A&amp;dd File(s)</source>
        <translation>&amp;Добавить</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>&amp;Add File(s)</source>
        <translation>&amp;Добавить файл(ы)</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Add File(s) in &amp;Folder</source>
        <translation>Добавить файл(ы) в &amp;папку</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>E&amp;xit</source>
        <translation>&amp;Выход</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>&amp;Out Folder</source>
        <translation>&amp;Вых. Папка</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>S&amp;TART</source>
        <translation>&amp;СТАРТ</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>&amp;CANCEL</source>
        <translation>ОТ&amp;МЕНА</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Add or drag-and-drop files here</source>
        <translation>Добавьте или перетащите сюда файлы</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>READY</source>
        <translation>ГОТОВО</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>&amp;Delete</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>&amp;Undo</source>
        <translation>&amp;Отменить</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>&amp;Edit</source>
        <translation>&amp;Правка</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>&amp;Settings</source>
        <translation>&amp;Настройки</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>&amp;About</source>
        <translation>&amp;О программе</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Create &amp;New</source>
        <translation>&amp;Создать новый</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>&amp;Open 05.CMP</source>
        <translation>&amp;Открыть 05.CMP</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Compression &amp;Level (Type 2)</source>
        <translation>Ст&amp;епень сжатия (Тип 2)</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source> &amp;Hoffman algorittm (Type 2)</source>
        <translation>&amp;Алгоритм Хоффмана (Тип 2)</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>L&amp;ibrary (Type 2)</source>
        <translation>&amp;Библиотека (Тип 2)</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>&amp;Maximum Chars (Type 1)</source>
        <translation>Д&amp;лина словаря (Тип 1)</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Th&amp;reshold (Type 1)</source>
        <translation>По&amp;рог (Тип 1)</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>N&amp;umber of Threads</source>
        <translation>&amp;Количество потоков</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Default</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Input Folder Name</source>
        <translation>Введите название папки</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Example: COVERAGE  or COVERAGE/LEXUS</source>
        <translation>Пример: COVERAGE  или COVERAGE/LEXUS</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>The folder "%1" %2.</source>
        <translation>Папка "%1" %2.</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>holds a character that the code page of the index's names cannot hold</source>
        <translation>содержит символ, которого нет в кодовой странице имён индекса</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>is an absolute path; the folder must lie inside the output folder</source>
        <translation>задана абсолютным путём; папка должна лежать внутри выходной папки</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>holds a control character, which a folder name cannot hold</source>
        <translation>содержит управляющий символ, недопустимый в имени папки</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>holds "%1", which a folder name cannot hold</source>
        <translation>содержит символ "%1", недопустимый в имени папки</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>has an empty folder name (a leading, trailing or doubled "/")</source>
        <translation>содержит пустое имя папки ("/" в начале, в конце или два подряд)</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>has the folder name "%1", which leaves the output folder</source>
        <translation>содержит имя папки "%1", которое выводит за пределы выходной папки</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>has a folder name that ends in a blank or a dot</source>
        <translation>содержит имя папки, оканчивающееся пробелом или точкой</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Quor Compressor start picture</source>
        <translation>Заставка Quor Compressor</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Quor Compressor picture</source>
        <translation>Рисунок Quor Compressor</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>File list</source>
        <translation>Список файлов</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Progress</source>
        <translation>Ход выполнения</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Number of files</source>
        <translation>Количество файлов</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>New index</source>
        <translation>Новый индекс</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Opened index</source>
        <translation>Открытый индекс</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>New file, compressed by the next run</source>
        <translation>Новый файл, будет сжат при следующем запуске</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Entry carried over from the opened 05.CMP</source>
        <translation>Запись, перенесённая из открытого 05.CMP</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Files being compressed</source>
        <translation>Сжимаемые файлы</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Chunks done</source>
        <translation>Сжато блоков</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Chunks in all</source>
        <translation>Всего блоков</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Progress bar</source>
        <translation>Полоса хода</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>failed</source>
        <translation>ошибка</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source> bl/s</source>
        <translation> бл/с</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>type of the opened 05.CMP</source>
        <translation>тип открытого 05.CMP</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Files that could not be compressed: %1</source>
        <translation>Файлов, которые не удалось сжать: %1</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>No 05.CMP was written; the output folder is as it was.</source>
        <translation>Файл 05.CMP не записан; выходная папка осталась прежней.</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>The run could not be committed or undone; the next command in the output folder finishes or undoes it.</source>
        <translation>Запуск не удалось ни завершить, ни отменить; следующая команда в выходной папке завершит или отменит его.</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Before this run, a commit that an earlier run left unfinished was finished: the new %1 and its data files are in place.</source>
        <translation>Перед этим запуском завершена запись, прерванная прошлым запуском: новый %1 и его файлы данных на месте.</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Before this run, a commit that an earlier run left unfinished was undone: the old %1 and its data files are as they were.</source>
        <translation>Перед этим запуском отменена запись, прерванная прошлым запуском: прежний %1 и его файлы данных остались как были.</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Before this run, unfinished files of an interrupted run were removed from the output folder: %1.</source>
        <translation>Перед этим запуском из выходной папки удалены незавершённые файлы прерванного запуска: %1.</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>This file name cannot be an entry name: </source>
        <translation>Это имя файла не может быть именем записи: </translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>no such file or folder</source>
        <translation>нет такого файла или папки</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>access denied</source>
        <translation>доступ запрещён</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>no space left on the disk</source>
        <translation>на диске не осталось места</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>the disk is read-only</source>
        <translation>диск доступен только для чтения</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>the file name or path is too long</source>
        <translation>слишком длинное имя файла или путь</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>a part of the path is not a folder</source>
        <translation>часть пути не является папкой</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>is a folder, not a file</source>
        <translation>это папка, а не файл</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>in use by another program</source>
        <translation>занят другой программой</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>too many files are open</source>
        <translation>открыто слишком много файлов</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>the disk could not be read or written</source>
        <translation>ошибка чтения или записи на диске</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>%1: lies in the output folder where its own compressed file would be written; move it elsewhere or choose another output folder</source>
        <translation>%1: лежит в выходной папке там, куда был бы записан его сжатый файл; перенесите его или выберите другую выходную папку</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>%1 was changed by another program after it was opened. Reopen it to build on it as it is now; the new files stay listed.</source>
        <translation>%1 изменён другой программой после открытия. Откройте его заново, чтобы дополнить его в нынешнем виде; новые файлы останутся в списке.</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>&amp;Reopen, keeping the listed files</source>
        <translation>&amp;Открыть заново, сохранив список</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Chunks compressed per second</source>
        <translation>Блоков сжато в секунду</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>%1 already exists and was not opened: replace it?</source>
        <translation>%1 уже существует и не был открыт: заменить его?</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>%1: already exists and was not opened; it is replaced only when you agree</source>
        <translation>%1: уже существует и не был открыт; он заменяется только с вашего согласия</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>%1: would be written over by %2</source>
        <translation>%1: был бы перезаписан файлом %2</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>No file to compress</source>
        <translation>Нет файлов для сжатия</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>%1: the index's code page cannot hold this entry name</source>
        <translation>%1: кодовая страница индекса не может содержать это имя записи</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>%1: cannot be read (%2)</source>
        <translation>%1: не удаётся прочитать (%2)</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>%1: lies in another folder than the output folder</source>
        <translation>%1: лежит не в выходной папке</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>%1: another run is writing into this folder; try again when it has ended</source>
        <translation>%1: в эту папку пишет другой запуск; попробуйте снова, когда он закончится</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>The run has ended; note:</source>
        <translation>Запуск завершён; обратите внимание:</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>%1: carried over, but the output folder holds no such data file</source>
        <translation>%1: перенесена, но в выходной папке нет такого файла данных</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>%1: the header record does not begin with "BCMP"; carried over unchanged</source>
        <translation>%1: запись заголовка не начинается с "BCMP"; перенесена без изменений</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>%1: a stored chunk of it would read back as a compressed one; the file is stored whole</source>
        <translation>%1: несжатый блок читался бы как сжатый; файл сохранён целиком</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>%1: listed by the replaced 05.CMP only; left in place</source>
        <translation>%1: был только в заменённом 05.CMP; оставлен на месте</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>%1 replaces %2 as entry %3</source>
        <translation>%1 заменяет %2 в записи %3</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>05.CMP changed since it was read; open it again</source>
        <translation>05.CMP изменился после чтения; откройте его снова</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Add Fol&amp;der...</source>
        <translation>Добавить файлы &amp;из папки...</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Code page of &amp;names</source>
        <translation>Кодовая страница &amp;имён</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>1252 Western</source>
        <translation>1252 Западная Европа</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>1251 Cyrillic</source>
        <translation>1251 Кириллица</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Changes before START; beside an opened 05.CMP, only while no new file is listed</source>
        <translation>Меняется до СТАРТ; при открытом 05.CMP — только пока не добавлено новых файлов</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>It holds "%1" (%2), which code page %3 cannot hold.</source>
        <translation>В нём есть «%1» (%2), которого нет в кодовой странице %3.</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>It holds the byte %1, which is not UTF-8.</source>
        <translation>В нём есть байт %1, который не является UTF-8.</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Its path holds the control character %1.</source>
        <translation>В его пути есть управляющий символ %1.</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>It holds "%1", which the units read as a folder separator.</source>
        <translation>В нём есть «%1», который навигационный блок читает как разделитель папок.</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>It holds "%1", which the units read as a drive separator.</source>
        <translation>В нём есть «%1», который навигационный блок читает как разделитель диска.</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>To list it, choose code page %1 in Settings.</source>
        <translation>Чтобы добавить его, выберите кодовую страницу %1 в «Настройках».</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>Code page %1 cannot hold the names of these files; they have left the list:</source>
        <translation>В кодовой странице %1 нельзя записать имена этих файлов; они убраны из списка:</translation>
    </message>
    <message>
        <location filename="../ui/language_texts.cpp"/>
        <source>... and %1 more</source>
        <translation>... и ещё %1</translation>
    </message>
</context>
</TS>
