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

std::optional<std::string> FileNameProblem(std::string_view path, CodePage codePage) {
  // The whole path, not only the name: a NUL anywhere cuts it short for the system.
  if (auto problem = ControlCharacterProblem(path)) return problem;
  const std::string_view fileName = FileNameOf(path);
  for (const char separator : {'\\', ':'}) {
    if (fileName.find(separator) != std::string_view::npos) {
      return std::string("the file name holds \"") + separator + "\", which the units read as a " +
             (separator == ':' ? "drive" : "folder") + " separator";
    }
  }
  if (auto problem = EncodingProblem(fileName, codePage)) return "the file name " + *problem;
  return std::nullopt;
}

}  // namespace quor
