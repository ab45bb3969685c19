// Contents of source files for the window's runs.
#pragma once

#include <QByteArray>
#include <QRandomGenerator>

#include <iterator>

// Place names and numbers, as a map's text files hold them.
inline QByteArray MapText(qsizetype size, quint32 seed) {
  static const char* const kWords[] = {"ROAD",  "STREET", "AVENUE", "LEXUS",  "COVERAGE", "MOSCOW", "BERLIN",
                                       "KYOTO", "NORTH",  "SOUTH",  "BRIDGE", "TUNNEL",   "EXIT",   "JUNCTION"};
  QRandomGenerator random(seed);
  QByteArray text;
  text.reserve(size + 32);
  while (text.size() < size) {
    text += kWords[random.bounded(static_cast<int>(std::size(kWords)))];
    text += ' ';
    text += QByteArray::number(random.bounded(100000));
    text += random.bounded(8) == 0 ? '\n' : ';';
  }
  text.truncate(size);
  return text;
}

// Four letters at random. Deflate at level 9 finds a match at almost every position and follows
// long chains of them, tens of milliseconds per chunk: such a file keeps a run going long
// enough to watch it and to cancel it.
inline QByteArray SlowToDeflate(qsizetype size, quint32 seed) {
  QRandomGenerator random(seed);
  QByteArray letters(size, Qt::Uninitialized);
  for (char& letter : letters) letter = "ACGT"[random.bounded(4)];
  return letters;
}

// Bytes that do not compress.
inline QByteArray NoiseBytes(qsizetype size, quint32 seed) {
  QRandomGenerator random(seed);
  QByteArray bytes(size, Qt::Uninitialized);
  for (char& b : bytes) b = static_cast<char>(random.bounded(256));
  return bytes;
}
