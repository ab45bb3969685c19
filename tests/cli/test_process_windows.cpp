// Starting a program on Windows: CreateProcessW, with the arguments quoted as the C runtime
// of the started program splits them again.
#include "tests/cli/test_process.h"

#include <windows.h>

#include <stdexcept>

#include "engine/text/path_text.h"

namespace quor::test {

namespace {

// Starts a program with CreateProcessW and waits on its process handle. The constructor joins the
// arguments into one quoted command line, opens redirected streams as inheritable handles and
// builds an environment block when an assignment is given. The object then owns the process
// handle: Kill and Wait use it, and the destructor closes it, waiting first if nobody has.
std::wstring Wide(const std::string& utf8) { return PathFromText(utf8).wstring(); }

// One word of a command line: backslashes are literal except before a quote.
std::wstring Quoted(const std::wstring& word) {
  // An empty word needs quotes too, or it would vanish from the command line.
  if (!word.empty() && word.find_first_of(L" \t\"") == std::wstring::npos) return word;
  std::wstring q = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Before a quote the backslashes are doubled and one more escapes the quote: one backslash and
    // a quote become three backslashes and a quote. Before other characters their number stays the
    // same.
    q.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    q += c;
  }
  // The closing quote follows, so trailing backslashes are doubled; otherwise the last could
  // escape it.
  q.append(2 * backslashes, L'\\');
  return q + L"\"";
}

HANDLE OpenForChild(const std::filesystem::path& path, bool forWriting) {
  // TRUE makes the handle inheritable, without which the child could not use it as a stream.
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE h = CreateFileW(path.c_str(), forWriting ? GENERIC_WRITE : GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherited,
                               forWriting ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + PathText(path));
  return h;
}

// This process's environment with `assignment` added, as CreateProcessW takes it.
std::wstring EnvironmentWith(const std::string& assignment) {
  std::wstring block;
  wchar_t* own = GetEnvironmentStringsW();
  // Each string is copied with its terminating null; an empty string marks the end of the block.
  for (const wchar_t* e = own; *e; e += wcslen(e) + 1) block.append(e, wcslen(e) + 1);
  FreeEnvironmentStringsW(own);
  block += Wide(assignment);
  block += L'\0';
  return block + L'\0';
}

}  // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                           const ProcessSetup& setup) {
  // CreateProcessW may write into the command line, so it is kept in a modifiable string.
  std::wstring commandLine = Quoted(program.wstring());
  for (const std::string& a : args) commandLine += L" " + Quoted(Wide(a));

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = setup.input.empty() ? GetStdHandle(STD_INPUT_HANDLE) : OpenForChild(setup.input, false);
  startup.hStdOutput = setup.output.empty() ? GetStdHandle(STD_OUTPUT_HANDLE) : OpenForChild(setup.output, true);
  startup.hStdError = setup.error.empty() ? GetStdHandle(STD_ERROR_HANDLE) : OpenForChild(setup.error, true);
  std::wstring environment = setup.environment.empty() ? std::wstring() : EnvironmentWith(setup.environment);

  PROCESS_INFORMATION started{};
  const bool ok = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                 CREATE_UNICODE_ENVIRONMENT, environment.empty() ? nullptr : environment.data(),
                                 setup.workingFolder.empty() ? nullptr : setup.workingFolder.c_str(), &startup,
                                 &started);
  // A started child has its own copies, and closing before the throw covers a failed start too.
  // Handles from GetStdHandle are this process's own and stay open.
  if (!setup.input.empty()) CloseHandle(startup.hStdInput);
  if (!setup.output.empty()) CloseHandle(startup.hStdOutput);
  if (!setup.error.empty()) CloseHandle(startup.hStdError);
  if (!ok) throw std::runtime_error("cannot start " + PathText(program));
  CloseHandle(started.hThread);
  handle_ = started.hProcess;
  id_ = static_cast<long>(started.dwProcessId);
}

ChildProcess::~ChildProcess() {
  if (handle_ && status_ < 0) Wait();
  if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : id_(other.id_), handle_(other.handle_), status_(other.status_) {
  // Leaves a single owner, so the handle is not closed twice.
  other.handle_ = nullptr;
}

// 137 is 128 + 9, the status the POSIX version gives after SIGKILL.
void ChildProcess::Kill() { TerminateProcess(static_cast<HANDLE>(handle_), 137); }

int ChildProcess::Wait() {
  if (status_ >= 0) return status_;
  WaitForSingleObject(static_cast<HANDLE>(handle_), INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(static_cast<HANDLE>(handle_), &code);
  status_ = static_cast<int>(code);
  return status_;
}

int RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args, const ProcessSetup& setup) {
  return ChildProcess(program, args, setup).Wait();
}

}  // namespace quor::test
