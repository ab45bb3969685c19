// Entry names in the index's ANSI code pages: the conversion to and from UTF-8, the refusal of
// what a code page cannot hold, and upper-casing within a code page.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/error.h"
#include "engine/text/code_page.h"
#include "engine/text/system_code_page.h"
#include "engine/text/text_case.h"
#include "engine/text/utf8.h"

namespace quor {
namespace {

constexpr CodePage kBoth[] = {CodePage::kWestern, CodePage::kCyrillic};

std::string Utf8Of(char32_t character) {
  std::string utf8;
  AppendUtf8(character, utf8);
  return utf8;
}

TEST(CodePage, CharactersHaveTheirBytesInEachCodePage) {
  const struct {
    CodePage codePage;
    const char* utf8;
    const char* bytes;
  } cases[] = {
      {CodePage::kWestern, "\xc3\x89.DAT", "\xc9.DAT"},                     // É
      {CodePage::kWestern, "\xe2\x82\xac\xc5\xb8\xc5\xa1", "\x80\x9f\x9a"},  // € Ÿ š
      {CodePage::kWestern, "\xc3\x9f\xc3\xbf", "\xdf\xff"},                 // ß ÿ
      {CodePage::kCyrillic, "\xd0\x96.DAT", "\xc6.DAT"},                    // Ж
      {CodePage::kCyrillic, "\xd0\x81\xd1\x91\xe2\x84\x96", "\xa8\xb8\xb9"}, // Ё ё №
      {CodePage::kCyrillic, "\xd2\x90\xd0\x8e\xd1\x8f\xe2\x82\xac", "\xa5\xa1\xff\x88"},  // Ґ Ў я €
      {CodePage::kCyrillic, "MAP_1.IDX", "MAP_1.IDX"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeText(c.utf8, c.codePage), c.bytes) << c.utf8;
    EXPECT_EQ(DecodeText(c.bytes, c.codePage), c.utf8) << c.utf8;
  }
}

TEST(CodePage, EveryByteDecodesAndEncodesBackToItself) {
  for (const CodePage codePage : kBoth) {
    for (int b = 0; b < 256; ++b) {
      const std::string byte(1, static_cast<char>(b));
      const std::string utf8 = DecodeText(byte, codePage);
      EXPECT_FALSE(EncodingProblem(utf8, codePage)) << NumberOf(codePage) << " byte " << b;
      EXPECT_EQ(EncodeText(utf8, codePage), byte) << NumberOf(codePage) << " byte " << b;
    }
  }
}

// U+0080 to U+00FF, which 1252 mostly holds at its own number and 1251 mostly not, and the
// control characters that the undefined bytes decode to.
TEST(CodePage, EveryLatin1CharacterIsRefusedOrReadsBackAsItself) {
  for (const CodePage codePage : kBoth) {
    int held = 0;
    for (char32_t c = 0x80; c <= 0xFF; ++c) {
      const std::string utf8 = Utf8Of(c);
      if (EncodingProblem(utf8, codePage)) continue;
      ++held;
      EXPECT_EQ(DecodeText(EncodeText(utf8, codePage), codePage), utf8)
          << NumberOf(codePage) << " U+" << std::hex << static_cast<unsigned>(c);
    }
    EXPECT_GT(held, 0) << NumberOf(codePage);
  }
}

TEST(CodePage, WhatACodePageCannotHoldIsNamed) {
  const struct {
    CodePage codePage;
    const char* utf8;
    const char* named;
  } cases[] = {
      {CodePage::kWestern, "KARTA_\xd0\x96.DAT", "\"\xd0\x96\" (U+0416), which code page 1252"},  // Cyrillic
      {CodePage::kCyrillic, "CAF\xc3\x89.DAT", "\"\xc3\x89\" (U+00C9), which code page 1251"},    // Latin-1
      {CodePage::kWestern, "\xe6\x9d\xb1.DAT", "\"\xe6\x9d\xb1\" (U+6771)"},
      {CodePage::kWestern, "A\xf0\x9f\x97\xba.DAT", "\"\xf0\x9f\x97\xba\" (U+1F5FA)"},
      {CodePage::kWestern, "LATIN1_\xe9.DAT", "the byte 0xE9, which is not UTF-8"},
      {CodePage::kCyrillic, "CUT_\xd0", "the byte 0xD0, which is not UTF-8"},
      {CodePage::kWestern, "OVERLONG_\xc0\xaf", "the byte 0xC0, which is not UTF-8"},
  };
  for (const auto& c : cases) {
    const auto problem = EncodingProblem(c.utf8, c.codePage);
    ASSERT_TRUE(problem) << c.utf8;
    EXPECT_NE(problem->find(c.named), std::string::npos) << *problem;
    try {
      EncodeText(c.utf8, c.codePage);
      ADD_FAILURE() << c.utf8 << " was encoded";
    } catch (const Error& e) {
      EXPECT_EQ(e.reason(), *problem);
    }
  }
}

TEST(CodePage, UpperCaseStaysInsideEachCodePage) {
  const struct {
    const char* lower;
    const char* upper;
  } letters[] = {
      {"\xc3\xa9", "\xc3\x89"},  // é É
      {"\xc3\xbf", "\xc5\xb8"},  // ÿ Ÿ, 0xFF and 0x9F in 1252
      {"\xc5\xa1", "\xc5\xa0"},  // š Š
      {"\xc5\x93", "\xc5\x92"},  // œ Œ
      {"\xc3\x9f", "\xc3\x9f"},  // ß has no upper case of its own
      {"\xc2\xb5", "\xc2\xb5"},  // µ stays: its upper case (Greek Μ) is in neither code page
      {"\xd1\x8f", "\xd0\xaf"},  // я Я
      {"\xd1\x91", "\xd0\x81"},  // ё Ё
      {"\xd1\x9e", "\xd0\x8e"},  // ў Ў
      {"\xd1\x97", "\xd0\x87"},  // ї Ї
      {"\xd2\x91", "\xd2\x90"},  // ґ Ґ
      {"\xd1\x9f", "\xd0\x8f"},  // џ Џ
  };
  for (const auto& l : letters) EXPECT_EQ(UpperCase(l.lower), l.upper) << l.lower;
  // Signs are no letters: × and ÷ stand between the Latin-1 letters, the symbols before them.
  std::vector<char32_t> signs = {0xD7, 0xF7};
  for (char32_t c = 0xA0; c <= 0xBF; ++c) signs.push_back(c);
  for (const char32_t c : signs) {
    const std::string sign = Utf8Of(c);
    EXPECT_EQ(UpperCase(sign), sign) << "U+" << std::hex << static_cast<unsigned>(c);
  }
  for (const CodePage codePage : kBoth) {
    for (int b = 0x80; b < 256; ++b) {
      const std::string upper = UpperCase(DecodeText(std::string(1, static_cast<char>(b)), codePage));
      EXPECT_FALSE(EncodingProblem(upper, codePage)) << NumberOf(codePage) << " byte " << b << " gives " << upper;
    }
  }
}

// The code page a new user's entry names start in, from the system's language.
TEST(SystemCodePage, CyrillicForTheLanguagesOf1251AndWesternForTheRest) {
  const struct {
    const char* name;
    CodePage codePage;
  } cases[] = {
      {"ru_RU.UTF-8", CodePage::kCyrillic},  {"ru", CodePage::kCyrillic},
      {"uk_UA.UTF-8", CodePage::kCyrillic},  {"be_BY", CodePage::kCyrillic},
      {"bg_BG.CP1251", CodePage::kCyrillic}, {"mk_MK", CodePage::kCyrillic},
      {"sr_RS", CodePage::kCyrillic},        {"sr-Cyrl-RS", CodePage::kCyrillic},
      {"RU_ru", CodePage::kCyrillic},        {"sr_RS@latin", CodePage::kWestern},
      {"sr-Latn-RS", CodePage::kWestern},    {"sr_Latn_RS", CodePage::kWestern},
      {"en_US.UTF-8", CodePage::kWestern},   {"de_DE@euro", CodePage::kWestern},
      {"C", CodePage::kWestern},             {"POSIX", CodePage::kWestern},
      {"", CodePage::kWestern},              {"kk_KZ", CodePage::kWestern},  // Kazakh letters 1251 lacks
      {"rup", CodePage::kWestern},           {"ukr", CodePage::kWestern},    // only whole language codes
  };
  for (const auto& c : cases) EXPECT_EQ(CodePageOfLocaleName(c.name), c.codePage) << '"' << c.name << '"';

  for (const auto& [ansi, codePage] : {std::pair{1251u, CodePage::kCyrillic}, std::pair{1252u, CodePage::kWestern},
                                       std::pair{1250u, CodePage::kWestern}, std::pair{65001u, CodePage::kWestern},
                                       std::pair{866u, CodePage::kWestern}}) {
    EXPECT_EQ(CodePageOfAnsiCodePage(ansi), codePage) << ansi;
  }
}

}  // namespace
}  // namespace quor
