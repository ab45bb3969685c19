// quor: the command-line front end of Quor Compressor.
#include <CLI/CLI.hpp>

#include <cstdlib>

#include "cli/compress_command.h"
#include "cli/index_commands.h"
#include "engine/fault_injection.h"

int main(int argc, char** argv) {
  // The tests of what an interrupted run leaves behind make the file layer fail or the
  // process die at a chosen moment.
  if (const char* fault = std::getenv(quor::kFileFaultVariable)) quor::ArmFileFault(fault);
  CLI::App app{"quor: prepares map-data files for in-car navigation units"};
  app.set_version_flag("--version", "quor " QUOR_VERSION);
  app.require_subcommand(1);

  quor::cli::CompressOptions compress;
  quor::cli::ListOptions list;
  quor::cli::VerifyOptions verify;
  quor::cli::ExtractOptions extract;
  CLI::App* const commands[] = {
      quor::cli::AddCompressCommand(app, compress),
      quor::cli::AddListCommand(app, list),
      quor::cli::AddVerifyCommand(app, verify),
      quor::cli::AddExtractCommand(app, extract),
  };
  for (CLI::App* command : commands) command->set_version_flag("--version", "quor " QUOR_VERSION);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int status = app.exit(e);
    return status == 0 ? 0 : 2;  // usage errors are 2; --help and --version are 0
  }
  if (commands[0]->parsed()) return quor::cli::RunCompress(compress);
  if (commands[1]->parsed()) return quor::cli::RunList(list);
  if (commands[2]->parsed()) return quor::cli::RunVerify(verify);
  return quor::cli::RunExtract(extract);
}
