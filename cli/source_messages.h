// The words of "quor compress" for the sources it refuses or passes over, as stderr lines.
#pragma once

#include <string>
#include <vector>

#include "batch/source_gathering.h"
#include "list/folder_prefix.h"
#include "list/source_fault.h"

namespace quor::cli {

// Why a file or folder cannot be a source, to follow its path: "not a regular file but a FIFO".
std::string SourceProblemWords(const SourceProblem& problem);

// What is wrong with a folder prefix, to follow it: "is an absolute path; ...".
std::string FolderPrefixFaultWords(const FolderPrefixFault& fault);

// Prints every refusal, naming its files and reasons, and what it means for the output folder;
// gives the exit status of the refused run (2 for a folder prefix, a usage error).
int PrintSourceRefusals(const std::vector<SourceRefusal>& refusals);

void PrintSourceNote(const SourceNote& note);

}  // namespace quor::cli
