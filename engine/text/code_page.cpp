// Windows-1252 and Windows-1251 to and from UTF-8.
#include "engine/text/code_page.h"

#include <array>
#include <cstdio>
#include <string>

#include "engine/error.h"
#include "engine/text/utf8.h"

namespace quor {

namespace {

using UpperHalf = std::array<char16_t, 128>;  // the characters of the bytes 0x80 to 0xFF

// Bytes 0x80 to 0xFF of Windows-1252; 0x00 to 0x7F are ASCII in both code pages. The five
// bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control
// characters of their own number. From 0xA0 on the code page is Latin-1.
constexpr UpperHalf kWestern = [] {
  UpperHalf table{};
  const char16_t first32[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
  };
  for (int i = 0; i < 32; ++i) table[i] = first32[i];
  for (int i = 32; i < 128; ++i) table[i] = static_cast<char16_t>(0x80 + i);
  return table;
}();

// Bytes 0x80 to 0xFF of Windows-1251. The one undefined byte, 0x98, stands for U+0098. From
// 0xC0 on: А to я in alphabet order.
constexpr UpperHalf kCyrillic = [] {
  UpperHalf table{};
  const char16_t first64[64] = {
      0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
      0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
      0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
      0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
      0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
      0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
      0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
      0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
  };
  for (int i = 0; i < 64; ++i) table[i] = first64[i];
  for (int i = 64; i < 128; ++i) table[i] = static_cast<char16_t>(0x0410 + i - 64);
  return table;
}();

const UpperHalf& TableOf(CodePage codePage) { return codePage == CodePage::kCyrillic ? kCyrillic : kWestern; }

// The byte of `character` in `codePage`, or -1 when the code page lacks it.
int ByteOf(char32_t character, CodePage codePage) {
  if (character < 0x80) return static_cast<int>(character);
  const UpperHalf& table = TableOf(codePage);
  for (int i = 0; i < 128; ++i) {
    if (table[i] == character) return 0x80 + i;
  }
  return -1;
}

std::string Describe(char32_t character) {
  std::string text = "\"";
  AppendUtf8(character, text);
  char code[16];
  std::snprintf(code, sizeof code, "\" (U+%04X)", static_cast<unsigned>(character));
  return text + code;
}

// Walks `utf8`, giving each byte of the code page to `emit`; stops at the first character the
// code page lacks, and gives it, or nullopt.
template <typename Emit>
std::optional<EncodingFault> Encode(std::string_view utf8, CodePage codePage, Emit emit) {
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t character = 0;
    const std::size_t length = DecodeUtf8(utf8, i, character);
    if (length == 0) return EncodingFault{true, static_cast<unsigned char>(utf8[i])};
    const int byte = ByteOf(character, codePage);
    if (byte < 0) return EncodingFault{false, character};
    emit(static_cast<char>(byte));
    i += length;
  }
  return std::nullopt;
}

std::string Describe(const EncodingFault& fault, CodePage codePage) {
  if (fault.notUtf8) {
    char text[48];
    std::snprintf(text, sizeof text, "holds the byte 0x%02X, which is not UTF-8", static_cast<unsigned>(fault.character));
    return text;
  }
  return "holds " + Describe(fault.character) + ", which code page " + std::to_string(NumberOf(codePage)) + " cannot hold";
}

}  // namespace

std::optional<CodePage> CodePageOfNumber(long number) {
  if (number == NumberOf(CodePage::kWestern)) return CodePage::kWestern;
  if (number == NumberOf(CodePage::kCyrillic)) return CodePage::kCyrillic;
  return std::nullopt;
}

std::optional<EncodingFault> FindEncodingFault(std::string_view utf8, CodePage codePage) {
  return Encode(utf8, codePage, [](char) {});
}

std::optional<std::string> EncodingProblem(std::string_view utf8, CodePage codePage) {
  const std::optional<EncodingFault> fault = FindEncodingFault(utf8, codePage);
  if (!fault) return std::nullopt;
  return Describe(*fault, codePage);
}

std::string EncodeText(std::string_view utf8, CodePage codePage) {
  std::string bytes;
  bytes.reserve(utf8.size());
  if (const auto fault = Encode(utf8, codePage, [&bytes](char b) { bytes += b; })) {
    throw Error(ErrorKind::kOther, std::string(utf8), Describe(*fault, codePage));
  }
  return bytes;
}

std::string DecodeText(std::string_view bytes, CodePage codePage) {
  const UpperHalf& table = TableOf(codePage);
  std::string utf8;
  utf8.reserve(bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    AppendUtf8(b < 0x80 ? char32_t{b} : char32_t{table[b - 0x80]}, utf8);
  }
  return utf8;
}

}  // namespace quor
