// The list's order through ICU.
#include "list/collation.h"

#include <unicode/coll.h>
#include <unicode/tblcoll.h>
#include <unicode/ucol.h>

#include <cstdio>

#include "engine/error.h"

namespace quor {

namespace {

// The symbols in the order the Windows word sort gives them, which the list has always had:
// all before the digits, and in an order of their own, not ICU's. The hyphen and the
// apostrophe are not among them; the list compares texts without them.
constexpr std::string_view kSymbolOrder = " !\"#$%&()*,./:;?@[\\]^_`{|}~+<=>";

// The rules that put the symbols, in kSymbolOrder, just before the digit 0.
icu::UnicodeString SymbolRules() {
  icu::UnicodeString rules("&[before 1]0");
  for (const char c : kSymbolOrder) {
    char rule[16];
    std::snprintf(rule, sizeof rule, "<'\\u%04X'", static_cast<unsigned>(static_cast<unsigned char>(c)));
    rules += icu::UnicodeString(rule).unescape();
  }
  return rules;
}

Error CollationError(std::string_view locale, const std::string& what) {
  return Error(ErrorKind::kOther, std::string(locale), what);
}

}  // namespace

struct Collation::Comparer {
  std::unique_ptr<icu::Collator> collator;
};

Collation::Collation(std::string_view locale) : locale_(locale) {
  std::string name(locale);
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  const icu::Locale icuLocale(name.c_str());
  if (icuLocale.isBogus() || *icuLocale.getISO3Language() == '\0') {
    throw CollationError(locale, "not a locale the collation library knows");
  }
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> base(icu::Collator::createInstance(icuLocale, status));
  const auto* tailored = dynamic_cast<const icu::RuleBasedCollator*>(base.get());
  if (U_FAILURE(status) || tailored == nullptr) {
    throw CollationError(locale, std::string("no collation for the locale: ") + u_errorName(status));
  }
  icu::UnicodeString rules = tailored->getRules();
  rules += SymbolRules();
  auto collator = std::make_unique<icu::RuleBasedCollator>(rules, icu::Collator::TERTIARY, status);
  // Scripts keep the code point order of their blocks, Latin first, as the system's word sort
  // has them; ICU's Russian order would put Cyrillic first.
  collator->setReorderCodes(nullptr, 0, status);
  if (U_FAILURE(status)) throw CollationError(locale, std::string("no collation for the locale: ") + u_errorName(status));
  comparer_ = std::make_shared<const Comparer>(Comparer{std::move(collator)});
}

int Collation::Compare(std::string_view a, std::string_view b) const {
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result = comparer_->collator->compareUTF8(
      icu::StringPiece(a.data(), static_cast<std::int32_t>(a.size())),
      icu::StringPiece(b.data(), static_cast<std::int32_t>(b.size())), status);
  if (U_FAILURE(status)) return 0;  // the caller's byte comparison decides
  return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

}  // namespace quor
