// Measuring a source.
#include "engine/storage/source_file.h"

#include <system_error>

#include "engine/error.h"
#include "engine/format/cmp_format.h"
#include "engine/text/path_text.h"

namespace quor {

namespace fs = std::filesystem;

SourceStamp MeasureSource(const fs::path& path) {
  std::error_code ec;
  // Follows links, so a link to a regular file is measured as its target.
  const fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) {
    throw Error(ErrorKind::kOpenFailed, PathText(path), ec ? ec.message() : "no such file",
                ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory));
  }
  if (fs::is_directory(status)) {
    throw Error(ErrorKind::kOpenFailed, PathText(path), "is a folder, not a file",
                std::make_error_code(std::errc::is_a_directory));
  }
  if (!fs::is_regular_file(status)) {
    throw Error(ErrorKind::kOpenFailed, PathText(path),
                "is not a regular file (a pipe, device or socket); only files can be compressed");
  }
  SourceStamp stamp;
  stamp.length = fs::file_size(path, ec);
  // Asked only when the length could be read: a call that succeeds clears ec and would hide the
  // earlier failure.
  if (!ec) stamp.modified = fs::last_write_time(path, ec);
  if (ec) throw Error(ErrorKind::kOpenFailed, PathText(path), ec.message(), ec);
  if (stamp.length > kMaxSourceLength) {
    throw Error(ErrorKind::kSourceTooLarge, PathText(path),
                "is 4 GiB or larger; the index cannot describe files of that size");
  }
  return stamp;
}

void CheckSourceUnchanged(const fs::path& path, const SourceStamp& planned) {
  SourceStamp now;
  try {
    // The same checks run again, so a source that has since been deleted, replaced by a folder or
    // grown too large ends here too, reported as a failed read with the underlying reason kept.
    now = MeasureSource(path);
  } catch (const Error& e) {
    throw Error(ErrorKind::kReadFailed, PathText(path), "changed while it was being compressed: " + e.reason());
  }
  // A rewrite of the same length still shows by its time stamp: 500 bytes replaced by 500 others
  // leave length equal, but modified is later.
  if (now != planned) {
    throw Error(ErrorKind::kReadFailed, PathText(path),
                "changed while it was being compressed (its length or time stamp differs); compress it again");
  }
}

}  // namespace quor
