// Why a file or folder cannot be a source of a run, as a value: the front ends put it in words.
#pragma once

#include <string>

#include "engine/text/code_page.h"

namespace quor {

enum class SourceFault {
  kMissing,           // no such file or folder
  kUnreadable,        // systemReason: why it cannot be read (a dangling link, no permission)
  kFolderUnreadable,  // a folder that cannot be listed; systemReason: why
  kFifo,              // not a regular file: reading a FIFO may never end
  kDevice,            // not a regular file but a character or block device
  kSocket,            // not a regular file but a socket
  kNotRegularFile,    // not a regular file, of some other kind
  kControlCharacter,  // character: the byte below 0x20, or 0x7F, that the path holds
  kNotUtf8,           // character: the first byte of the file name that is not UTF-8
  kNotInCodePage,     // character: the first one of the file name that codePage lacks
  kSeparatorInName,   // character: "\" or ":" in the file name, a folder or drive to the units
  kForbiddenName,     // the file name is LOADING.KWI or 05.CMP, in any case
};

struct SourceProblem {
  SourceFault fault = SourceFault::kMissing;
  std::string path;          // as given, or as found in a given folder
  char32_t character = 0;    // see the kinds above
  CodePage codePage = kDefaultCodePage;  // kNotInCodePage
  std::string systemReason;  // kUnreadable, kFolderUnreadable: the system's own words

  bool operator==(const SourceProblem&) const = default;
};

}  // namespace quor
