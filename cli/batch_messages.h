// The words of "quor compress" for what the batch refuses and has to say, as stderr lines.
#pragma once

#include <string>
#include <vector>

#include "batch/batch_report.h"

namespace quor::cli {

// Prints every refusal, naming its files; `outputFolder` is the folder as the user typed it.
// Gives the exit status of the refused run.
int PrintRefusals(const std::vector<Refusal>& refusals, const std::string& outputFolder);

void PrintNotice(const Notice& notice);

}  // namespace quor::cli
