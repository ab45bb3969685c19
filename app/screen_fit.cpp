// A window placed so that it lies on the screen whole.
#include "app/screen_fit.h"

namespace quor {

QRect FitClientIntoArea(const QRect& client, const QMargins& frame, const QRect& available) {
  const QRect room = available.marginsRemoved(frame);
  QRect fitted(client.topLeft(), client.size().boundedTo(room.size()));
  // The far edges first: a window that fits is then moved in from the near ones too.
  if (fitted.right() > room.right()) fitted.moveRight(room.right());
  if (fitted.bottom() > room.bottom()) fitted.moveBottom(room.bottom());
  if (fitted.left() < room.left()) fitted.moveLeft(room.left());
  if (fitted.top() < room.top()) fitted.moveTop(room.top());
  return fitted;
}

}  // namespace quor
