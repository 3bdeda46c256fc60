// The platform layer on Windows: names through the wide-character API (UTF-8 here, UTF-16 at
// the system), the console in text mode as the DOS program's was, the next program of the
// suite started as a child and waited for.
#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>
#include <string>

#include "platform/platform.h"

// Newer than some MinGW-w64 headers.
#ifndef ERROR_DIRECTORY_NOT_SUPPORTED
#define ERROR_DIRECTORY_NOT_SUPPORTED 336L
#endif

namespace zemb::platform {

namespace {

HANDLE handle_of(File file) {
  return reinterpret_cast<HANDLE>(file.handle);
}

File file_of(HANDLE h) {
  return h == INVALID_HANDLE_VALUE ? File{} : File{reinterpret_cast<intptr_t>(h)};
}

// Text that is not valid UTF-8 gets U+FFFD where it breaks, as the system would show it.
std::wstring wide(std::string_view text) {
  if (text.empty()) return std::wstring();
  int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::string utf8(std::wstring_view text) {
  if (text.empty()) return std::string();
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

// ---- the console ----------------------------------------------------------------------------

bool is_console(HANDLE h) {
  DWORD mode;
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) != 0;
}

bool write_bytes(HANDLE h, const char* p, size_t n) {
  while (n > 0) {
    DWORD chunk = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
    DWORD done = 0;
    if (!WriteFile(h, p, chunk, &done, nullptr) || done == 0) return false;
    p += done;
    n -= done;
  }
  return true;
}

// A console shows UTF-16 whatever its code page; pieces stay small for older consoles.
void write_console(HANDLE h, std::string_view text) {
  std::wstring w = wide(text);
  const wchar_t* p = w.data();
  size_t left = w.size();
  while (left > 0) {
    size_t piece = left < 8192 ? left : 8192;
    if (piece < left && IS_HIGH_SURROGATE(p[piece - 1])) --piece;
    DWORD done = 0;
    if (!WriteConsoleW(h, p, static_cast<DWORD>(piece), &done, nullptr) || done == 0) return;
    p += done;
    left -= done;
  }
}

// Text mode: each line feed goes out as CR LF; a CR on its own stays as it is.
void write_text(DWORD which, std::string_view text) {
  HANDLE h = GetStdHandle(which);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return;
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  if (is_console(h))
    write_console(h, out);
  else
    write_bytes(h, out.data(), out.size());
}

// The console's own attributes, for colour 7 on 0 and for an interrupted run.
std::atomic<WORD> g_plain_attributes{FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE};
std::atomic<ConsoleColor> g_color{ConsoleColor::none};

void reset_color() {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (g_color == ConsoleColor::calls) SetConsoleTextAttribute(out, g_plain_attributes);
  if (g_color == ConsoleColor::sequences) write_text(STD_OUTPUT_HANDLE, "\x1b[0m");
}

// ---- interruption ---------------------------------------------------------------------------

// The handler runs on a thread of its own while the run goes on, so the name it removes is
// guarded by a lock rather than by holding signals back. Creating a file beside an output and
// naming it for removal happen under the same lock: an interruption falls before the file
// exists or after it is named, never between.
SRWLOCK g_remove_lock = SRWLOCK_INIT;
// Guarded by g_remove_lock, and never destroyed: a handler may still read it while the
// process ends.
std::wstring& g_remove = *new std::wstring();
std::atomic<bool> g_reset_color{false};

class RemoveLock {
 public:
  RemoveLock() { AcquireSRWLockExclusive(&g_remove_lock); }
  ~RemoveLock() { ReleaseSRWLockExclusive(&g_remove_lock); }
  RemoveLock(const RemoveLock&) = delete;
  RemoveLock& operator=(const RemoveLock&) = delete;
};

// The temporary model file is opened with delete sharing, so removing it works while it is
// open: it goes when the process ends, and the run can no longer rename it into place. The
// lock is kept to the end of the process: the run, still going until the system ends it,
// must not create another file that nothing would remove.
BOOL WINAPI on_console_event(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      break;
    default:
      return FALSE;
  }
  AcquireSRWLockExclusive(&g_remove_lock);
  if (!g_remove.empty()) DeleteFileW(g_remove.c_str());
  if (g_reset_color) reset_color();
  return FALSE;  // the system's own handling ends the process
}

// ---- the next program -----------------------------------------------------------------------

// One argument as the C runtime's command-line parser takes it back: quoted when it is empty
// or holds a blank or a quote; inside quotes a quote is escaped, and so are the backslashes
// directly before a quote or before the closing quote.
void append_quoted(std::wstring& line, const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line.push_back(L'"');
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    line.push_back(c);
  }
  line.append(2 * backslashes, L'\\');
  line.push_back(L'"');
}

// The program in one of the folders of PATH, in their order; never the current folder or the
// program's own, which CreateProcess would look in first.
std::optional<std::wstring> find_on_path(const std::wstring& program) {
  std::optional<std::string> path = getenv("PATH");
  if (!path) return std::nullopt;
  std::wstring folders = wide(*path);
  size_t at = 0;
  while (at <= folders.size()) {
    size_t end = folders.find(L';', at);
    if (end == std::wstring::npos) end = folders.size();
    std::wstring folder = folders.substr(at, end - at);
    at = end + 1;
    if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"')
      folder = folder.substr(1, folder.size() - 2);
    if (folder.empty()) continue;
    if (folder.back() != L'\\' && folder.back() != L'/') folder.push_back(L'\\');
    std::wstring candidate = folder + program;
    DWORD attributes = GetFileAttributesW(candidate.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
      return candidate;
  }
  return std::nullopt;
}

// ---- files ----------------------------------------------------------------------------------

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::optional<FileId> id_of(HANDLE h) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(h, &info)) return std::nullopt;
  return FileId{info.dwVolumeSerialNumber,
                (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// Opens what a name leads to only to ask about it, folders included.
HANDLE open_to_ask(const std::string& name) {
  return CreateFileW(wide(name).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The folder part of a name, its last separator included; empty for a bare file name.
std::string folder_of(const std::string& name) {
  size_t at = name.find_last_of(path_separators());
  return at == std::string::npos ? std::string() : name.substr(0, at + 1);
}

// Whether a part of the name is longer than a file system takes (255 UTF-16 units), which
// not every system says when the name is refused.
bool has_overlong_part(const std::string& name) {
  std::wstring w = wide(name);
  size_t part = 0;
  for (wchar_t c : w) {
    part = c == L'\\' || c == L'/' || c == L':' ? 0 : part + 1;
    if (part > 255) return true;
  }
  return false;
}

// A new file under a random name of six letters and digits after prefix.
File create_new(const std::string& prefix, DWORD flags, std::string* made) {
  static std::mt19937 pick{std::random_device{}()};
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = prefix;
    for (int k = 0; k < 6; ++k) name.push_back(kLetters[pick() % (sizeof kLetters - 1)]);
    HANDLE h =
        CreateFileW(wide(name).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                    FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW, flags, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      if (made) *made = name;
      return file_of(h);
    }
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  return File{};
}

OVERLAPPED at_offset(int64_t offset) {
  OVERLAPPED o{};
  o.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset));
  o.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
  return o;
}

// Reading or writing at an offset moves the position of a synchronous handle: it is put back.
class KeepPosition {
 public:
  explicit KeepPosition(HANDLE h) : h_(h) {
    LARGE_INTEGER zero{};
    ok_ = SetFilePointerEx(h_, zero, &at_, FILE_CURRENT) != 0;
  }
  ~KeepPosition() {
    if (ok_) SetFilePointerEx(h_, at_, nullptr, FILE_BEGIN);
  }
  KeepPosition(const KeepPosition&) = delete;
  KeepPosition& operator=(const KeepPosition&) = delete;
  bool ok() const { return ok_; }

 private:
  HANDLE h_;
  LARGE_INTEGER at_{};
  bool ok_ = false;
};

}  // namespace

void start_process() {
  SetConsoleCtrlHandler(on_console_event, TRUE);
}

std::vector<std::string> arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** list = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!list) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> args;
  for (int k = 0; k < count; ++k) args.push_back(utf8(list[k]));
  LocalFree(list);
  return args;
}

bool stdout_is_terminal() {
  return is_console(GetStdHandle(STD_OUTPUT_HANDLE));
}

ConsoleColor console_color() {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode;
  ConsoleColor color = ConsoleColor::none;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleMode(out, &mode)) {
    color = ConsoleColor::none;
  } else if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) ||
             SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
    color = ConsoleColor::sequences;
  } else if (GetConsoleScreenBufferInfo(out, &info)) {
    g_plain_attributes = info.wAttributes;
    color = ConsoleColor::calls;
  }
  g_color = color;
  return color;
}

void set_console_color(int fg, int bg) {
  // The console's attribute bits are the IBM PC's: blue 1, green 2, red 4, bright 8.
  WORD attributes = fg == 7 && bg == 0 ? g_plain_attributes.load()
                                       : static_cast<WORD>(((bg & 15) << 4) | (fg & 15));
  SetConsoleTextAttribute(GetStdHandle(STD_OUTPUT_HANDLE), attributes);
}

void write_stdout(std::string_view text) {
  write_text(STD_OUTPUT_HANDLE, text);
}

void write_stderr(std::string_view text) {
  write_text(STD_ERROR_HANDLE, text);
}

std::optional<std::string> getenv(const char* name) {
  std::wstring key = wide(name);
  SetLastError(ERROR_SUCCESS);
  DWORD n = GetEnvironmentVariableW(key.c_str(), nullptr, 0);
  if (n == 0) {
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::string();
  }
  std::wstring value(n, L'\0');
  DWORD got = GetEnvironmentVariableW(key.c_str(), value.data(), n);
  if (got >= n) return std::nullopt;  // changed between the two calls: no better answer
  value.resize(got);
  return utf8(value);
}

void start_next(const std::string& program, const std::vector<std::string>& args) {
  std::optional<std::wstring> found = find_on_path(wide(program));
  if (!found) return;
  std::wstring line;
  for (const std::string& arg : args) {
    if (!line.empty()) line.push_back(L' ');
    append_quoted(line, wide(arg));
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(found->c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process))
    return;
  CloseHandle(process.hThread);
  // This process stands in for the next program, which has the console now: a Ctrl-C is
  // for that program to handle, and this one ends with its status.
  SetConsoleCtrlHandler(on_console_event, FALSE);
  SetConsoleCtrlHandler(nullptr, TRUE);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  ExitProcess(status);
}

void remove_on_interrupt(const std::string& name) {
  std::wstring w = wide(name);
  RemoveLock lock;
  g_remove.swap(w);
}

void reset_color_on_interrupt(bool reset) {
  g_reset_color = reset;
}

void run_interrupt_handler() {
  on_console_event(CTRL_C_EVENT);
  ExitProcess(STATUS_CONTROL_C_EXIT);  // as the system's own handling of a Ctrl-C ends it
}

std::thread start_thread(std::function<void()> body) {
  // The system runs a console event's handler on a thread of its own: nothing to hold back.
  return std::thread(std::move(body));
}

const char* path_separators() {
  return "/\\:";
}

std::string last_error() {
  // In the C runtime's words, as on POSIX systems, for the failures a name can meet; the
  // system's own text for the rest.
  DWORD error = GetLastError();
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      return std::strerror(ENOENT);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return std::strerror(EACCES);
    case ERROR_DIRECTORY_NOT_SUPPORTED:
      return std::strerror(EISDIR);
    case ERROR_FILENAME_EXCED_RANGE:
      return std::strerror(ENAMETOOLONG);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return std::strerror(EEXIST);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return std::strerror(ENOSPC);
    default:
      break;
  }
  wchar_t* text = nullptr;
  DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string reason = n ? utf8(std::wstring_view(text, n)) : "error " + std::to_string(error);
  if (text) LocalFree(text);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == ' ' || reason.back() == '.'))
    reason.pop_back();
  return reason;
}

File open_read(const std::string& name) {
  HANDLE h = CreateFileW(wide(name).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  // A folder cannot be opened this way at all; what can be is a file or a device.
  if (h == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    DWORD attributes = GetFileAttributesW(wide(name).c_str());
    bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    SetLastError(folder                    ? ERROR_DIRECTORY_NOT_SUPPORTED
                 : has_overlong_part(name) ? ERROR_FILENAME_EXCED_RANGE
                                           : error);
  }
  return file_of(h);
}

int64_t read(File file, void* data, size_t size) {
  DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
  DWORD got = 0;
  if (!ReadFile(handle_of(file), data, chunk, &got, nullptr)) {
    DWORD error = GetLastError();
    return error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF ? 0 : -1;
  }
  return got;
}

int64_t read_at(File file, int64_t offset, void* data, size_t size) {
  KeepPosition keep(handle_of(file));
  if (!keep.ok()) return -1;
  DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
  DWORD got = 0;
  OVERLAPPED where = at_offset(offset);
  if (!ReadFile(handle_of(file), data, chunk, &got, &where))
    return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
  return got;
}

bool write(File file, const void* data, size_t size) {
  return write_bytes(handle_of(file), static_cast<const char*>(data), size);
}

bool write_at(File file, int64_t offset, const void* data, size_t size) {
  KeepPosition keep(handle_of(file));
  if (!keep.ok()) return false;
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD done = 0;
    OVERLAPPED where = at_offset(offset);
    if (!WriteFile(handle_of(file), p, chunk, &done, &where) || done == 0) return false;
    p += done;
    size -= done;
    offset += done;
  }
  return true;
}

bool can_seek(File file) {
  return GetFileType(handle_of(file)) == FILE_TYPE_DISK;
}

int64_t seek(File file, int64_t offset) {
  LARGE_INTEGER to, at;
  to.QuadPart = offset;
  if (!SetFilePointerEx(handle_of(file), to, &at, FILE_BEGIN)) return -1;
  return at.QuadPart;
}

bool close(File& file) {
  if (!file.valid()) return true;
  BOOL ok = CloseHandle(handle_of(file));
  file = File{};
  return ok != 0;
}

std::optional<FileId> file_id(File file) {
  return id_of(handle_of(file));
}

std::optional<FileId> file_id(const std::string& name) {
  HANDLE h = open_to_ask(name);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<FileId> id = id_of(h);
  CloseHandle(h);
  return id;
}

std::optional<OutputPlace> output_place(const std::string& name) {
  OutputPlace place{name, 0666};
  DWORD attributes = GetFileAttributesW(wide(name).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return place;
    return std::nullopt;
  }
  HANDLE h = open_to_ask(name);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info;
  bool regular = GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
                 !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY));
  // Through a symbolic link to its target, as opening the name for writing would go.
  if (regular && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    wchar_t target[32768];
    DWORD n = GetFinalPathNameByHandleW(h, target, 32768, FILE_NAME_NORMALIZED);
    if (n == 0 || n >= 32768)
      regular = false;
    else
      place.name = utf8(std::wstring_view(target, n));
  }
  CloseHandle(h);
  if (!regular) {
    SetLastError(attributes & FILE_ATTRIBUTE_DIRECTORY  ? ERROR_DIRECTORY_NOT_SUPPORTED
                 : attributes & FILE_ATTRIBUTE_READONLY ? ERROR_ACCESS_DENIED
                                                        : ERROR_FILE_EXISTS);
    return std::nullopt;
  }
  return place;
}

File create_beside(const std::string& name, uint32_t, std::string* temp_name) {
  // A short name of its own rather than the model's with a suffix: a model name as long as
  // the file system allows must still have a temporary file beside it. Windows keeps no
  // permission bits; the new file takes those of its folder.
  std::string made;
  RemoveLock lock;
  File file = create_new(folder_of(name) + "zemb.", FILE_ATTRIBUTE_NORMAL, &made);
  if (file.valid()) {
    g_remove = wide(made);
    *temp_name = made;
  }
  return file;
}

File open_scratch() {
  wchar_t folder[MAX_PATH + 1];
  DWORD n = GetTempPathW(MAX_PATH + 1, folder);
  if (n == 0 || n > MAX_PATH) return File{};
  return create_new(utf8(std::wstring_view(folder, n)) + "zemb-",
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

bool replace(const std::string& from, const std::string& to) {
  return MoveFileExW(wide(from).c_str(), wide(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool remove(const std::string& name) {
  return DeleteFileW(wide(name).c_str()) != 0;
}

File open_standard_input() {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE own = INVALID_HANDLE_VALUE;
  if (in == nullptr || in == INVALID_HANDLE_VALUE ||
      !DuplicateHandle(GetCurrentProcess(), in, GetCurrentProcess(), &own, 0, FALSE,
                       DUPLICATE_SAME_ACCESS))
    return File{};
  return file_of(own);
}

std::string scratch_directory() {
  wchar_t folder[MAX_PATH + 1];
  DWORD n = GetTempPathW(MAX_PATH + 1, folder);
  if (n == 0 || n > MAX_PATH) return "the temporary folder";
  return utf8(std::wstring_view(folder, n));
}

bool in_device_tree(const std::string&) {
  return false;
}

}  // namespace zemb::platform

#endif  // _WIN32
