// Captions with a mnemonic.
#include "ui/caption.h"

namespace quor {

// Skips each "&" and copies the character after it untested, so "A&&B" gives "A&B"; a final "&" is
// kept.
QString PlainCaption(const QString& caption) {
  QString plain;
  plain.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    plain += caption[i];
  }
  return plain;
}

}  // namespace quor
