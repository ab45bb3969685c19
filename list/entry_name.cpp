// Entry names of source files.
#include "list/entry_name.h"

#include <array>

#include "engine/text_case.h"

namespace quor {

namespace {

// Windows-1251 from 0x80 to 0xBF; 0xC0 to 0xFF are the Cyrillic letters А..я in order. Its
// one unassigned byte, 0x98, shows as the replacement character.
constexpr std::array<char16_t, 64> kCyrillicAnsiHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const std::size_t length = DecodeUtf8(text, i, cp);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

char32_t FromCyrillicAnsi(unsigned char c) {
  if (c < 0x80) return c;
  if (c >= 0xC0) return 0x0410 + (c - 0xC0);
  return kCyrillicAnsiHigh[c - 0x80];
}

}  // namespace

std::string MakeEntryName(std::string_view path, std::string_view folderPrefix) {
  const std::string_view fileName = FileNameOf(path);
  std::string start;
  if (!folderPrefix.empty()) {
    // A typed folder takes the place of the IDX/ and BMP/ folders, not in front of them.
    start = std::string(folderPrefix) + "/";
  } else {
    const std::string extension = UpperCase(ExtensionOf(fileName));
    if (extension == ".IDX") start = "IDX/";
    if (extension == ".BMP") start = "BMP/";
  }
  return start + UpperCase(fileName);
}

std::string EntryNameForDisplay(std::string_view stored) {
  if (IsUtf8(stored)) return std::string(stored);
  std::string text;
  for (const char c : stored) EncodeUtf8(FromCyrillicAnsi(static_cast<unsigned char>(c)), text);
  return text;
}

}  // namespace quor
