// The quor command line.
#include "cli/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/compress_command.h"
#include "cli/index_commands.h"
#include "cli/usage.h"

namespace quor::cli {

namespace {

constexpr const char* kVersion = "quor " QUOR_VERSION;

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

// Words the command's parser did not take: options it does not know, or arguments too many.
std::string Unexpected(const std::vector<std::string>& words) {
  const std::string& word = words.front();
  if (word.size() > 1 && word[0] == '-') return "unknown option '" + word + "'";
  return "unexpected argument '" + word + "'";
}

}  // namespace

int RunQuor(const std::vector<std::string>& words) {
  CLI::App app{"quor: prepares map-data files for in-car navigation units", "quor"};
  // Arguments that begin with "/" are paths on every system, never options.
  app.allow_windows_style_options(false);
  app.set_version_flag("-V,--version", kVersion);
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
    command->set_version_flag("-V,--version", kVersion);
    command->allow_extras();
    names.push_back(command->get_name());
  }
  names.push_back(help->get_name());

  const std::string word = CommandWord(words);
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
    if (e.get_exit_code() == 0) return app.exit(e);  // --help and --version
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
    if (command->parsed() && !command->remaining().empty()) return UsageError(Unexpected(command->remaining()), word);
  }
  if (commands[0]->parsed()) return RunCompress(compress);
  if (commands[1]->parsed()) return RunList(list);
  if (commands[2]->parsed()) return RunVerify(verify);
  return RunExtract(extract);
}

}  // namespace quor::cli
