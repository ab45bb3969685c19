// The command line's words and the console, in UTF-8 on every system.
#pragma once

#include <string>
#include <vector>

namespace quor::cli {

// The words after the program's name, in UTF-8. On Windows they are taken from the wide
// command line, since `argv` holds them in the ANSI code page, which cannot carry every name.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Makes the console show the UTF-8 the program writes (Windows; elsewhere it already does).
void UseUtf8Console();

}  // namespace quor::cli
