// A label that screen readers say aloud whenever it is given a text, as they say a status
// message or an alert: the message panel over the list, whose counts and refusals the user
// would otherwise not hear about.
#pragma once

#include <QLabel>

namespace quor {

class AnnouncingLabel : public QLabel {
  Q_OBJECT

 public:
  explicit AnnouncingLabel(QWidget* parent = nullptr);

  // Shows the label with `text` and announces it: the label is named by the text (a name
  // change, which screen readers read out for an alert), appears, and an alert event follows.
  // The same text again is announced again.
  void Announce(const QString& text);
};

}  // namespace quor
