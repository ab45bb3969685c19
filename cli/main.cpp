// quor: the command-line front end of Quor Compressor.
#include <CLI/CLI.hpp>


#include "cli/compress_command.h"

int main(int argc, char** argv) {
  CLI::App app{"quor: prepares map-data files for in-car navigation units"};
  app.set_version_flag("--version", "quor " QUOR_VERSION);
  app.require_subcommand(1);

  quor::cli::CompressOptions compress;
  CLI::App* compressCommand = quor::cli::AddCompressCommand(app, compress);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int status = app.exit(e);
    return status == 0 ? 0 : 2;  // usage errors are 2; --help and --version are 0
  }
  if (compressCommand->parsed()) return quor::cli::RunCompress(compress);
  return 2;
}
