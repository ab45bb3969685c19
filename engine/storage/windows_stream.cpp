// C streams over Windows file handles.
#include "engine/storage/windows_stream.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace quor {

std::FILE* StreamOfHandle(void* handle, bool forWriting) {
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), forWriting ? 0 : _O_RDONLY);
  std::FILE* file = fd < 0 ? nullptr : _fdopen(fd, forWriting ? "wb" : "rb");
  if (file) return file;
  if (fd >= 0) {
    _close(fd);  // closes the handle too
  } else {
    CloseHandle(static_cast<HANDLE>(handle));
  }
  return nullptr;
}

}  // namespace quor
