// A window placed so that it lies on the screen whole, whatever the screen's size and scale.
#pragma once

#include <QMargins>
#include <QRect>

namespace quor {

// The client area `client` of a window whose frame adds `frame` around it, fitted so that the
// framed window lies inside `available` (the screen without its taskbars): no larger than fits,
// and moved in from any edge it crosses.
QRect FitClientIntoArea(const QRect& client, const QMargins& frame, const QRect& available);

}  // namespace quor
