// The list's order through ICU's C interface.
//
// ICU is loaded when the first Collation is made, not when the program starts: loading and
// binding its libraries costs every run of the command line a few milliseconds, and only the
// commands that order a list need it.
#include "list/collation.h"

#include <dlfcn.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/uvernum.h>

#include <memory>
#include <string>

#include "engine/error.h"

namespace quor {

namespace {

// The library the build's ICU headers belong to; it brings its common library with it.
constexpr const char* kIcuLibrary = "libicui18n.so." U_ICU_VERSION_SHORT;

// The symbols in the order the Windows word sort gives them, which the list has always had:
// all before the digits, and in an order of their own, not ICU's. The hyphen, the
// apostrophe, the dashes and the soft hyphen are not among them; the list compares texts
// without them (list_order.cpp).
// Beyond ASCII, the symbols of code pages 1252 and 1251 stand where the word sort puts them:
// most after "~", the mathematical ones after "+<=>", the micro sign among them. (The
// modifier circumflex and "™" are not: see SymbolRules.)
constexpr std::u16string_view kSymbolOrder =
    u"\u00a0 !\"#$%&()*,./:;?@[\\]^_`{|}~"
    u"\u00a1\u00a6\u00a8\u00af\u00b4\u00b8\u00bf\u02dc\u2018\u2019\u201a\u201c\u201d\u201e\u2039\u203a"
    u"\u00a2\u00a3\u00a4\u00a5\u20ac+<=>"
    u"\u00b1\u00ab\u00bb\u00d7\u00f7\u00a7\u00a9\u00ac\u00ae\u00b0\u00b5\u00b6\u00b7\u2026\u2020\u2021\u2022\u2030";

// The ICU functions the collation calls, found in the loaded library.
struct IcuFunctions {
  decltype(&uloc_getISO3Language) iso3Language;
  decltype(&ucol_open) open;
  decltype(&ucol_getRules) rules;
  decltype(&ucol_openRules) openRules;
  decltype(&ucol_setReorderCodes) setReorderCodes;
  decltype(&ucol_strcollUTF8) compareUtf8;
  decltype(&ucol_close) close;
  decltype(&u_errorName) errorName;
};

// ICU's functions carry the library's major version in their names (ucol_open_72), which its
// headers add to every call.
template <typename Function>
void Find(void* library, const char* name, Function& function) {
  std::string versioned(name);
#if !U_DISABLE_RENAMING
  versioned += std::string("_") + U_ICU_VERSION_SHORT;
#endif
  function = reinterpret_cast<Function>(dlsym(library, versioned.c_str()));
  if (function == nullptr) throw Error(ErrorKind::kOther, kIcuLibrary, "has no function " + versioned);
}

IcuFunctions LoadIcu() {
  // Never closed: collators made from it may live until the program ends.
  void* library = dlopen(kIcuLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    throw Error(ErrorKind::kOther, kIcuLibrary, std::string("the collation library cannot be loaded: ") + dlerror());
  }
  IcuFunctions f{};
  Find(library, "uloc_getISO3Language", f.iso3Language);
  Find(library, "ucol_open", f.open);
  Find(library, "ucol_getRules", f.rules);
  Find(library, "ucol_openRules", f.openRules);
  Find(library, "ucol_setReorderCodes", f.setReorderCodes);
  Find(library, "ucol_strcollUTF8", f.compareUtf8);
  Find(library, "ucol_close", f.close);
  Find(library, "u_errorName", f.errorName);
  return f;
}

// Loaded once, by whichever thread first needs it; a failed load is tried again next time.
const IcuFunctions& Icu() {
  static const IcuFunctions functions = LoadIcu();
  return functions;
}

// The rules that put the symbols, in kSymbolOrder, just before the digit 0: "&[before 1]0"
// followed by <'c' for each symbol c, quoted so that none is read as syntax.
std::u16string SymbolRules() {
  std::u16string rules = u"&[before 1]0";
  for (const char16_t c : kSymbolOrder) {
    rules += u"<'";
    rules += c;
    rules += u"'";
  }
  // Where the word sort differs from ICU's letters too: the fractions between 0 and 1, in the
  // order of their values; thorn as "th" with an accent, not after "z";
  // the modifier circumflex as a variant of "^"; "™" after every text that begins with "T"; "Ґ"
  // a letter of its own after "Г", not a variant of it.
  rules += u"&0<\u00bc<\u00bd<\u00be&th<<\u00fe<<<\u00de&'^'<<<\u02c6&[before 1]u<\u2122&\u0433<\u0491<<<\u0490";
  return rules;
}

Error CollationError(std::string_view locale, const std::string& what) {
  return Error(ErrorKind::kOther, std::string(locale), what);
}

}  // namespace

struct Collation::Comparer {
  Comparer(const IcuFunctions& functions, UCollator* c) : icu(functions), collator(c) {}
  ~Comparer() { icu.close(collator); }
  Comparer(const Comparer&) = delete;
  Comparer& operator=(const Comparer&) = delete;

  const IcuFunctions& icu;
  UCollator* collator;
};

Collation::Collation(std::string_view locale) : locale_(locale) {
  const IcuFunctions& icu = Icu();
  std::string name(locale);
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  if (*icu.iso3Language(name.c_str()) == '\0') throw CollationError(locale, "not a locale the collation library knows");
  UErrorCode status = U_ZERO_ERROR;
  const Comparer base(icu, icu.open(name.c_str(), &status));  // the locale's own collator, closed on leaving
  if (U_FAILURE(status)) {
    throw CollationError(locale, std::string("no collation for the locale: ") + icu.errorName(status));
  }
  std::int32_t length = 0;
  const UChar* baseRules = icu.rules(base.collator, &length);
  std::u16string rules(baseRules, static_cast<std::size_t>(length));
  rules += SymbolRules();
  UParseError parseError{};
  auto comparer = std::make_shared<const Comparer>(icu, icu.openRules(
      rules.data(), static_cast<std::int32_t>(rules.size()), UCOL_DEFAULT, UCOL_TERTIARY, &parseError, &status));
  // Scripts keep the code point order of their blocks, Latin first, as the system's word sort
  // has them; ICU's Russian order would put Cyrillic first.
  if (U_SUCCESS(status)) icu.setReorderCodes(comparer->collator, nullptr, 0, &status);
  if (U_FAILURE(status)) throw CollationError(locale, std::string("no collation for the locale: ") + icu.errorName(status));
  comparer_ = std::move(comparer);
}

int Collation::Compare(std::string_view a, std::string_view b) const {
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result =
      comparer_->icu.compareUtf8(comparer_->collator, a.data(), static_cast<std::int32_t>(a.size()), b.data(),
                                 static_cast<std::int32_t>(b.size()), &status);
  if (U_FAILURE(status)) return 0;  // the caller's byte comparison decides
  return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

}  // namespace quor
