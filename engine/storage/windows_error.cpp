// The text of a Windows system error.
#include "engine/storage/windows_error.h"

#include <windows.h>

#include <filesystem>

#include "engine/text/path_text.h"

namespace quor {

namespace {

// Asks the system for the words of an error code and gives them as UTF-8, or the bare number when
// there are none; both callers take the code from GetLastError(), so they must run before another
// API call replaces it.
std::string WindowsMessage(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = length ? PathText(std::filesystem::path(std::wstring(text, length))) : std::string();
  LocalFree(text);
  // System messages usually end in a full stop and a line break: "Access is denied.\r\n" becomes
  // "Access is denied".
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.')) {
    message.pop_back();
  }
  return message.empty() ? "system error " + std::to_string(code) : message;
}

}  // namespace

std::string LastWindowsError() { return WindowsMessage(GetLastError()); }

Error WindowsFailure(ErrorKind kind, const std::string& file) {
  const DWORD code = GetLastError();
  return Error(kind, file, WindowsMessage(code), std::error_code(static_cast<int>(code), std::system_category()));
}

}  // namespace quor
