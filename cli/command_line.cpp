// The quor command line.
#include "cli/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/compress_command.h"
#include "cli/help_format.h"
#include "cli/index_commands.h"
#include "cli/report.h"
#include "cli/usage.h"
#include "engine/error.h"
#include "engine/text/path_text.h"

namespace quor::cli {

namespace {

constexpr const char* kVersion = "quor " QUOR_VERSION;
constexpr const char* kHelpHelp = "Show this help and exit";
constexpr const char* kVersionHelp = "Show the version and exit";

// The command the words name: the first word that is not an option, or empty.
std::string CommandWord(const std::vector<std::string>& words) {
  for (const std::string& w : words) {
    if (!w.starts_with('-')) return w;
  }
  return {};
}

bool AsksForHelpOrVersion(const std::vector<std::string>& words) {
  for (const std::string& w : words) {
    for (const char* flag : {"-h", "--help", "-V", "--version"}) {
      if (w == flag) return true;
    }
  }
  return false;
}

std::string UnknownCommand(const std::string& word, const std::vector<std::string>& commands) {
  std::string message = "unknown command '" + word + "'";
  if (const auto closest = ClosestName(word, commands)) message += " (did you mean '" + *closest + "'?)";
  return message;
}

// gzip's options for what quor does with a command of its own.
struct CommandOfOption {
  std::string_view option;
  std::string_view command;
};
constexpr CommandOfOption kGzipOptions[] = {
    {"-d", "extract"}, {"--decompress", "extract"}, {"-t", "verify"},
    {"--test", "verify"}, {"-l", "list"},          {"--list", "list"},
};

// Where a gzip habit stands before the command word: the command that does it.
std::optional<std::string> CommandForGzipOption(const std::vector<std::string>& words) {
  for (const std::string& w : words) {
    if (!w.starts_with('-')) break;  // the command word; what follows is its own
    for (const CommandOfOption& habit : kGzipOptions) {
      if (w == habit.option) return "unknown option '" + w + "' (did you mean 'quor " + std::string(habit.command) + "'?)";
    }
  }
  return std::nullopt;
}

// How many words follow the "--" that ends the command's options: operands however they look.
std::size_t OperandCount(const std::vector<std::string>& words, const std::string& command) {
  const auto commandWord = std::find(words.begin(), words.end(), command);
  if (commandWord == words.end()) return 0;
  const auto mark = std::find(commandWord + 1, words.end(), "--");
  return mark == words.end() ? 0 : static_cast<std::size_t>(words.end() - mark - 1);
}

// A word the command's parser left over: an option it does not know (with the closest long
// option it has), or an argument too many.
std::string Unexpected(const std::string& word, const CLI::App& command) {
  if (word.size() < 2 || word[0] != '-') return "unexpected argument '" + word + "'";
  std::string message = "unknown option '" + word + "'";
  if (word.starts_with("--")) {
    std::vector<std::string> names;
    for (const CLI::Option* option : command.get_options()) {
      for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
    }
    if (const auto closest = ClosestName(word.substr(0, word.find('=')), names)) {
      message += " (did you mean '" + *closest + "'?)";
    }
  }
  return message;
}

// The first word `command` was given that it cannot take. CLI11 leaves "--" and the words
// after it that no argument took among the leftovers, and hands the others to the arguments
// as they come; of those, only the ones before "--" can be options.
std::optional<std::string> UntakenWord(const CLI::App& command, std::size_t operands) {
  const std::vector<std::string> left = command.remaining();
  const auto mark = std::find(left.begin(), left.end(), "--");
  if (mark != left.begin()) return Unexpected(left.front(), command);
  if (mark != left.end() && mark + 1 != left.end()) return "unexpected argument '" + *(mark + 1) + "'";
  std::vector<std::string> arguments;  // in the order of the command line
  for (const CLI::Option* option : command.get_options()) {
    if (option->get_positional()) arguments.insert(arguments.end(), option->results().begin(), option->results().end());
  }
  arguments.resize(arguments.size() - std::min(operands, arguments.size()));
  return UnknownOptionAmong(arguments);
}

// Runs a command; whatever it throws ends it with its words and the status of a failed run,
// never with an abort: the file system refusing a path that no check foresaw (a name too long,
// a folder that may not be searched), a library that cannot be loaded, memory running out.
int RunToItsEnd(const std::function<int()>& command) {
  try {
    return command();
  } catch (const Error& e) {
    PrintError(e);
  } catch (const std::filesystem::filesystem_error& e) {
    PrintError(PathText(e.path1()), e.code().message());
  } catch (const std::bad_alloc&) {
    PrintError("out of memory");
  } catch (const std::exception& e) {
    PrintError(e.what());
  }
  return 1;
}

}  // namespace

int RunQuor(const std::vector<std::string>& words) {
  CLI::App app{"quor: prepares map-data files for in-car navigation units", "quor"};
  // Set before the commands are added, which take it over.
  app.formatter(std::make_shared<HelpFormatter>());
  app.set_help_flag("-h,--help", kHelpHelp);
  // Arguments that begin with "/" are paths on every system, never options.
  app.allow_windows_style_options(false);
  app.set_version_flag("-V,--version", kVersion, kVersionHelp);
  app.require_subcommand(0, 1);

  CompressOptions compress;
  ListOptions list;
  VerifyOptions verify;
  ExtractOptions extract;
  std::string helpTopic;
  CLI::App* const commands[] = {
      AddCompressCommand(app, compress),
      AddListCommand(app, list),
      AddVerifyCommand(app, verify),
      AddExtractCommand(app, extract),
  };
  CLI::App* help = app.add_subcommand("help", "Show the help of quor, or of one command");
  help->add_option("COMMAND", helpTopic, "The command to show the help of");
  std::vector<std::string> names;
  for (CLI::App* command : commands) {
    command->group("Commands");
    command->set_help_flag("-h,--help", kHelpHelp);
    command->set_version_flag("-V,--version", kVersion, kVersionHelp);
    command->allow_extras();
    names.push_back(command->get_name());
  }
  help->group("Commands");
  help->set_help_flag("-h,--help", kHelpHelp);
  help->set_version_flag("-V,--version", kVersion, kVersionHelp);
  names.push_back(help->get_name());

  if (const auto habit = CommandForGzipOption(words)) return UsageError(*habit, "");
  const std::string word = CommandWord(words);
  const std::size_t operands = OperandCount(words, word);
  if (!word.empty() && std::find(names.begin(), names.end(), word) == names.end()) {
    return UsageError(UnknownCommand(word, names), "");
  }
  if (word.empty() && !AsksForHelpOrVersion(words)) {
    return UsageError("no command given: compress, list, verify, extract or help", "");
  }
  try {
    std::vector<std::string> reversed(words.rbegin(), words.rend());  // CLI11 takes them last first
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) {  // --help and --version, through stdout like all else, so that a failed write is seen
      std::ostringstream text;
      const int status = app.exit(e, text);
      std::fputs(text.str().c_str(), stdout);
      return status;
    }
    // An option mistyped explains what follows from it ("--typ 2.x": --type missing), so it
    // is said first.
    for (CLI::App* command : commands) {
      if (!command->parsed()) continue;
      if (const auto untaken = UntakenWord(*command, operands)) return UsageError(*untaken, word);
      if (const auto repeated = RepeatedOption(*command)) return UsageError(*repeated, word);
    }
    // Words after "--" that a command with all its arguments already given hands back.
    if (!app.remaining().empty()) return UsageError("unexpected argument '" + app.remaining().front() + "'", word);
    return UsageError(e.what(), word);
  }

  if (help->parsed()) {
    if (helpTopic.empty()) {
      // app.help() would show the help of the command that was parsed: "help" itself.
      std::fputs(app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal).c_str(), stdout);
      return 0;
    }
    for (CLI::App* command : commands) {
      if (command->get_name() == helpTopic) {
        std::fputs(command->help(app.get_name()).c_str(), stdout);
        return 0;
      }
    }
    std::vector<std::string> topics(names.begin(), names.end() - 1);
    return UsageError(UnknownCommand(helpTopic, topics), "help");
  }
  for (CLI::App* command : commands) {
    if (!command->parsed()) continue;
    if (const auto untaken = UntakenWord(*command, operands)) return UsageError(*untaken, word);
  }
  return RunToItsEnd([&] {
    if (commands[0]->parsed()) return RunCompress(compress);
    if (commands[1]->parsed()) return RunList(list);
    if (commands[2]->parsed()) return RunVerify(verify);
    return RunExtract(extract);
  });
}

}  // namespace quor::cli
