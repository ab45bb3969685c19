// "quor compress": refused and passed-over sources in words.
#include "cli/source_messages.h"

#include <algorithm>
#include <cstdio>

#include "cli/report.h"
#include "cli/usage.h"
#include "engine/text/utf8.h"

namespace quor::cli {

namespace {

// Translates the fault codes of source gathering into sentences and prints them on stderr. The two
// Words functions build a phrase that follows a path or prefix and print nothing;
// PrintSourceRefusals and PrintSourceNote pick the phrase by kind and add the name. Refusals end
// the run and yield its exit status, whereas notes tell of a run that goes on. Hex needs a format
// with a single conversion for an unsigned value, and its 16 bytes hold the longest text asked of
// it, such as U+10FFFF.
std::string Hex(const char* format, char32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, format, static_cast<unsigned>(value));
  return text;
}

// "\"Ж\" (U+0416)"
std::string Character(char32_t character) {
  std::string text = "\"";
  AppendUtf8(character, text);
  return text + "\" (" + Hex("U+%04X", character) + ")";
}

// The index and the file naming the sources are read, not taken: their reader's own words.
std::string ReadProblemWords(const SourceProblem& problem) {
  // Leaves out the "cannot be read: " that SourceProblemWords puts before the same system reason.
  return problem.fault == SourceFault::kMissing ? "no such file or folder" : problem.systemReason;
}

}  // namespace

std::string SourceProblemWords(const SourceProblem& p) {
  switch (p.fault) {
    case SourceFault::kMissing: return "no such file or folder";
    case SourceFault::kUnreadable: return "cannot be read: " + p.systemReason;
    case SourceFault::kFolderUnreadable: return "cannot read the folder: " + p.systemReason;
    case SourceFault::kFifo: return "not a regular file but a FIFO";
    case SourceFault::kDevice: return "not a regular file but a device";
    case SourceFault::kSocket: return "not a regular file but a socket";
    case SourceFault::kNotRegularFile: return "not a regular file";
    case SourceFault::kControlCharacter:
      return "the path holds the control character " + Hex("0x%02X", p.character) + ", which no entry name may hold";
    // Here character holds one raw byte, not a decoded character, so it is shown as a hex number:
    // 0xE9 would print as "the byte 0xE9".
    case SourceFault::kNotUtf8: return "the file name holds the byte " + Hex("0x%02X", p.character) + ", which is not UTF-8";
    case SourceFault::kNotInCodePage:
      // The character did decode but has no place in the code page, so it is shown both as itself
      // and by number, for a reader whose terminal lacks the glyph.
      return "the file name holds " + Character(p.character) + ", which code page " + std::to_string(NumberOf(p.codePage)) +
             " cannot hold";
    case SourceFault::kSeparatorInName:
      return std::string("the file name holds \"") + static_cast<char>(p.character) + "\", which the units read as a " +
             (p.character == ':' ? "drive" : "folder") + " separator";
    case SourceFault::kForbiddenName: return "forbidden file name";
  }
  return {};
}

std::string FolderPrefixFaultWords(const FolderPrefixFault& fault) {
  switch (fault.kind) {
    case PrefixFault::kNotInCodePage:
      // One fault kind covers two cases: bytes that are no text at all, and a valid character the
      // code page lacks. character means a raw byte in the first and a code point in the second.
      return fault.encoding.notUtf8 ? "holds the byte " + Hex("0x%02X", fault.encoding.character) + ", which is not UTF-8"
                                    : "holds " + Character(fault.encoding.character) + ", which code page " +
                                                                                  std::to_string(NumberOf(fault.codePage)) + " cannot hold";
    case PrefixFault::kAbsolute: return "is an absolute path; the folder must lie inside the output folder";
    case PrefixFault::kControlCharacter: return "holds a control character, which a folder name cannot hold";
    case PrefixFault::kForbiddenCharacter: return "holds \"" + fault.detail + "\", which a folder name cannot hold";
    case PrefixFault::kEmptyFolderName: return "has an empty folder name (a leading, trailing or doubled \"/\")";
    case PrefixFault::kLeavesOutputFolder: return "has the folder name \"" + fault.detail + "\", which leaves the output folder";
    case PrefixFault::kEndsInBlankOrDot: return "has a folder name that ends in a blank or a dot";
  }
  return {};
}

int PrintSourceRefusals(const std::vector<SourceRefusal>& refusals) {
  bool namedSource = false;
  for (const SourceRefusal& r : refusals) {
    switch (r.kind) {
      case SourceRefusalKind::kFolderPrefix:
        // Returns at once with the usage status 2, so refusals after this one are not printed, nor
        // is the closing line. prefixFault must be set for this kind, as it is dereferenced
        // unchecked.
        return UsageError(r.text + ": folder prefix " + FolderPrefixFaultWords(*r.prefixFault), "compress");
      case SourceRefusalKind::kNamedSource:
        PrintError(r.problem.path, SourceProblemWords(r.problem));
        // Remembered for the closing line, which is printed once however many named files were
        // refused.
        namedSource = true;
        break;
      case SourceRefusalKind::kFilesFrom:
      case SourceRefusalKind::kIndex:
        PrintError(r.problem.path, ReadProblemWords(r.problem));
        break;
      case SourceRefusalKind::kEmptyFolder: PrintError(r.text, "holds no file to compress"); break;
      case SourceRefusalKind::kEmptyFilesFrom: PrintError(r.text, "names no file to compress"); break;
      case SourceRefusalKind::kNothingToCompress:
        PrintError("no file to compress: every file given was passed over");
        break;
    }
  }
  // A run refused for a file the user named would otherwise read as if the rest had been done.
  if (namedSource) std::fprintf(stderr, "quor: nothing was compressed; the output folder is as it was\n");
  // Reached for an empty list as well, so this is to be called for a run that has been refused.
  return 1;
}

void PrintSourceNote(const SourceNote& note) {
  switch (note.kind) {
    case SourceNoteKind::kPassedOver:
      // The same words as for a refusal; the ending tells the reader that the run went on without
      // this file.
      PrintError(note.problem.path, SourceProblemWords(note.problem) + "; not added");
      break;
    case SourceNoteKind::kSubfoldersPassedOver:
      PrintError("note: " + note.text + ": " + std::to_string(note.count) +
                 " sub-folders not added; name them to add their files");
      break;
    case SourceNoteKind::kGivenTwice:
      PrintError("note: " + note.text + ": given more than once; listed once");
      break;
    case SourceNoteKind::kReplaced:
      // text is the file that now holds the entry and other the one that lost it.
      PrintError(note.text + " replaces " + note.other + " as entry " + note.entryName);
      break;
  }
}

}  // namespace quor::cli
