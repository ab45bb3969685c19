// A strict JSON checker.
#include "tests/support/json_check.h"

#include <cctype>
#include <cstdint>

namespace quor::test {

namespace {

// Walks the text once by recursive descent and builds no values, only a description of the first
// problem. Check drives it: Value picks a parser from the next character, and Object and Array
// call Value again for what they hold. They share pos_, which only moves forward; a parser starts
// on its first character and, when it succeeds, leaves pos_ just past what it accepted. A failure
// travels up as false, so nothing is parsed after it and problem_ stays empty exactly when the
// text is accepted.
class JsonChecker {
 public:
  explicit JsonChecker(std::string_view text) : text_(text) {}

  std::string Check() {
    SkipBlanks();
    if (!Value()) return problem_;
    SkipBlanks();
    // Value takes one value and stops, so leftovers show up here: "01" ends after the 0 and is
    // refused at byte 1.
    if (pos_ != text_.size()) Fail("text after the document");
    return problem_;
  }

 private:
  bool Fail(const std::string& what) {
    if (problem_.empty()) problem_ = what + " at byte " + std::to_string(pos_);
    return false;
  }
  bool AtEnd() const { return pos_ >= text_.size(); }
  // The '\0' given at the end matches no token, so callers can compare without a bounds test of
  // their own.
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  void SkipBlanks() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++pos_;
  }
  bool Literal(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return Fail("unknown word");
    pos_ += word.size();
    return true;
  }

  bool Value() {
    switch (Peek()) {
      case '{': return Object();
      case '[': return Array();
      case '"': return String();
      case 't': return Literal("true");
      case 'f': return Literal("false");
      case 'n': return Literal("null");
      default: return Number();
    }
  }

  template <typename Item>
  bool Sequence(char close, Item item) {
    ++pos_;
    SkipBlanks();
    if (Peek() == close) {
      ++pos_;
      return true;
    }
    for (;;) {
      SkipBlanks();
      if (!item()) return false;
      SkipBlanks();
      if (Peek() == close) {
        ++pos_;
        return true;
      }
      if (Peek() != ',') return Fail(std::string("expected ',' or '") + close + "'");
      // After a comma an item must follow: "[1,]" reaches Number at the bracket and fails with
      // "expected a digit at byte 3".
      ++pos_;
    }
  }

  bool Object() {
    return Sequence('}', [this] {
      if (Peek() != '"') return Fail("expected a member name");
      if (!String()) return false;
      SkipBlanks();
      if (Peek() != ':') return Fail("expected ':'");
      ++pos_;
      SkipBlanks();
      return Value();
    });
  }

  bool Array() {
    return Sequence(']', [this] { return Value(); });
  }

  bool String() {
    ++pos_;  // the opening quote
    while (!AtEnd()) {
      const auto c = static_cast<unsigned char>(text_[pos_]);
      if (c == '"') {
        ++pos_;
        return true;
      }
      if (c < 0x20) return Fail("control character in a string");
      if (c == '\\') {
        ++pos_;
        const char e = Peek();
        if (e == 'u') {
          for (int k = 1; k <= 4; ++k) {
            // A digit missing at the end of the text reads as 'x', which is no hex digit, so a
            // cut-off escape fails too.
            if (!std::isxdigit(static_cast<unsigned char>(pos_ + k < text_.size() ? text_[pos_ + k] : 'x'))) {
              return Fail("bad \\u escape");
            }
          }
          pos_ += 5;
        } else if (std::string_view("\"\\/bfnrt").find(e) != std::string_view::npos && e != '\0') {
          ++pos_;
        } else {
          return Fail("bad escape");
        }
        continue;
      }
      if (!Utf8Character()) return false;
    }
    return Fail("unterminated string");
  }

  bool Utf8Character() {
    const auto lead = static_cast<unsigned char>(text_[pos_]);
    std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || pos_ + length > text_.size()) return Fail("bytes that are not UTF-8");
    // The mask keeps the payload bits of the lead byte: E2 82 AC starts as 2, becomes 0x82 and
    // ends as 0x20AC.
    std::uint32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto b = static_cast<unsigned char>(text_[pos_ + k]);
      if ((b & 0xC0) != 0x80) return Fail("bytes that are not UTF-8");
      cp = (cp << 6) | (b & 0x3F);
    }
    // Indexed by length: a code point below its entry was spelled with too many bytes. C0 80
    // decodes to 0, which is under 0x80 for two bytes, and is refused.
    const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return Fail("bytes that are not UTF-8");
    pos_ += length;
    return true;
  }

  bool Digits() {
    const std::size_t start = pos_;
    while (Peek() >= '0' && Peek() <= '9') ++pos_;
    return pos_ > start || Fail("expected a digit");
  }

  bool Number() {
    if (Peek() == '-') ++pos_;
    if (Peek() == '0') {
      ++pos_;
    } else if (!Digits()) {
      return false;
    }
    if (Peek() == '.') {
      ++pos_;
      if (!Digits()) return false;
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++pos_;
      if (Peek() == '+' || Peek() == '-') ++pos_;
      if (!Digits()) return false;
    }
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::string problem_;
};

}  // namespace

std::string JsonProblem(std::string_view text) { return JsonChecker(text).Check(); }

}  // namespace quor::test
