// Control characters in names: no entry may hold one, and none reaches a terminal unescaped.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quor {

// A byte below 0x20 or 0x7F. Such a byte in a name is never what the user meant: a NUL cuts
// the name short for the system (so the entry would name one file and hold another), and the
// rest move the cursor or start terminal escapes when the name is shown.
constexpr bool IsControlCharacter(unsigned char c) { return c < 0x20 || c == 0x7F; }

// The first control character of `text`, or nullopt when it holds none.
std::optional<unsigned char> FirstControlCharacter(std::string_view text);

// `text` as it may be shown on a terminal or in a table: each control character (and each
// C1 control, U+0080 to U+009F, which some terminals also obey) written as "\xNN" or
// "\u00NN", and so is each byte that is not UTF-8 (a name of another encoding), which a
// terminal would show as garbage or not at all. Other text, backslashes included, is kept as
// it is: a Windows path stays readable.
std::string EscapeControlCharacters(std::string_view text);

}  // namespace quor
