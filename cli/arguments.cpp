// The command line's words and the console.
#include "cli/arguments.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include "engine/text/path_text.h"
#endif

namespace quor::cli {

// Gives the words after the program's name, on Windows split from the process's own command line.
std::vector<std::string> CommandLineArguments(int argc, char** argv) {
#ifdef _WIN32
  (void)argc;
  (void)argv;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> words;
  for (int i = 1; i < count; ++i) words.push_back(PathText(std::filesystem::path(wide[i])));
  // The array and its strings are one allocation, so this single call frees both once the words
  // are copied.
  LocalFree(wide);
  return words;
#else
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
#endif
}

void UseUtf8Console() {
#ifdef _WIN32
  SetConsoleOutputCP(CP_UTF8);
  SetConsoleCP(CP_UTF8);
#endif
}

}  // namespace quor::cli
