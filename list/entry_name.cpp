// Entry names of source files.
#include "list/entry_name.h"

#include "engine/text/text_case.h"
#include "list/control_characters.h"

namespace quor {

std::string MakeEntryName(std::string_view path, std::string_view folderPrefix) {
  const std::string_view fileName = FileNameOf(path);
  std::string start;
  if (!folderPrefix.empty()) {
    // A typed folder takes the place of the IDX/ and BMP/ folders, not in front of them.
    start = std::string(folderPrefix) + "/";
  } else {
    const std::string extension = UpperCase(ExtensionOf(fileName));
    if (extension == ".IDX") start = "IDX/";
    if (extension == ".BMP") start = "BMP/";
  }
  return start + UpperCase(fileName);
}

std::optional<SourceProblem> FileNameFault(std::string_view path, CodePage codePage) {
  SourceProblem problem{SourceFault::kControlCharacter, std::string(path), 0, codePage, {}};
  // The whole path, not only the name: a NUL anywhere cuts it short for the system.
  if (const auto c = FirstControlCharacter(path)) {
    problem.character = *c;
    return problem;
  }
  const std::string_view fileName = FileNameOf(path);
  for (const char separator : {'\\', ':'}) {
    if (fileName.find(separator) != std::string_view::npos) {
      problem.fault = SourceFault::kSeparatorInName;
      problem.character = static_cast<unsigned char>(separator);
      return problem;
    }
  }
  if (const auto fault = FindEncodingFault(fileName, codePage)) {
    problem.fault = fault->notUtf8 ? SourceFault::kNotUtf8 : SourceFault::kNotInCodePage;
    problem.character = fault->character;
    return problem;
  }
  return std::nullopt;
}

}  // namespace quor
