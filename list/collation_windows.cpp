// The list's order through the system's own string comparison, the one the units' maker used.
#include "list/collation.h"

#include <windows.h>

#include <string>

#include "engine/error.h"

namespace quor {

namespace {

std::wstring Utf16(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), length);
  return text;
}

}  // namespace

struct Collation::Comparer {
  std::wstring localeName;  // such as "ru-RU"
};

Collation::Collation(std::string_view locale) : locale_(locale) {
  std::string name(locale);
  for (char& c : name) {
    if (c == '_') c = '-';
  }
  std::wstring localeName = Utf16(name);
  if (!IsValidLocaleName(localeName.c_str())) {
    throw Error(ErrorKind::kOther, std::string(locale), "not a locale the system knows");
  }
  comparer_ = std::make_shared<const Comparer>(Comparer{std::move(localeName)});
}

int Collation::Compare(std::string_view a, std::string_view b) const {
  const std::wstring wideA = Utf16(a), wideB = Utf16(b);
  const int result = CompareStringEx(comparer_->localeName.c_str(), 0, wideA.c_str(), static_cast<int>(wideA.size()),
                                     wideB.c_str(), static_cast<int>(wideB.size()), nullptr, nullptr, 0);
  // 0 is a failure: the caller's byte comparison decides.
  return result == CSTR_LESS_THAN ? -1 : result == CSTR_GREATER_THAN ? 1 : 0;
}

}  // namespace quor
