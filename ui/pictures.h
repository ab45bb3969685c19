// The window's pictures, drawn by the program itself: list icons, start picture, About picture.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace quor::pictures {

// The list's pictures by the index the list and the File menu use.
enum ListPicture : int {
  kNewIndexPicture = 0,     // root of a new index; also "Create New"
  kOpenedIndexPicture = 1,  // root of an opened 05.CMP; also "Open 05.CMP"
  kNewFilePicture = 2,      // a file to be compressed
  kCarriedOverPicture = 3,  // an entry taken over from the opened 05.CMP
};
inline constexpr int kListPictureCount = 4;

// 16 pixels square, with a sharper version for dense screens.
QIcon ListIcon(ListPicture picture);

// 514 x 514 pixels: a folded road map being squeezed, with the program's name.
QPixmap StartPicture();

// 73 x 76 pixels: the map motif for the About panel.
QPixmap AboutPicture();

// The program's icon for the window frame and the task bar.
QIcon WindowIcon();

}  // namespace quor::pictures
