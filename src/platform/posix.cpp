// The platform layer on POSIX systems.
#ifndef _WIN32

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace zemb::platform {

namespace {

int fd_of(File file) {
  return static_cast<int>(file.handle);
}

File file_of(int fd) {
  return File{fd < 0 ? -1 : static_cast<intptr_t>(fd)};
}

void write_fd(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t got = ::write(fd, text.data(), text.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    text.remove_prefix(static_cast<size_t>(got));
  }
}

// What the interruption handler does, prepared beforehand so that the handler itself only
// reads what these hold.
std::atomic<const char*> g_remove{nullptr};
std::atomic<bool> g_reset_color{false};

// Puts copy (a new[] copy, or null) in the handler's hands. A handler runs on this one thread
// and never returns, so once the exchange is done no handler can still be reading the old one.
void set_remove_name(char* copy) {
  delete[] g_remove.exchange(copy);
}

// The signals whose handler removes the temporary file.
constexpr int kInterruptions[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// A closed standard descriptor would be the next file's: the deck or the model would take
// descriptor 1 or 2 and receive the console text. Each one closed gets /dev/null instead;
// taken in order, the lowest free descriptor is always the one being filled.
void fill_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int null = ::open("/dev/null", O_RDWR);
    if (null >= 0 && null != fd) ::close(null);
  }
}

// The directory part of a name, with its final '/'; empty for a name in the working directory.
std::string directory_of(const std::string& name) {
  size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// What a symbolic link holds (size as lstat gives it, which may be 0); nothing when it cannot
// be read or is empty.
std::optional<std::string> link_text(const std::string& name, size_t size) {
  std::string text(size > 0 ? size + 1 : 256, '\0');
  for (;;) {
    ssize_t got = ::readlink(name.c_str(), text.data(), text.size());
    if (got <= 0) return std::nullopt;
    if (static_cast<size_t>(got) < text.size()) {
      text.resize(static_cast<size_t>(got));
      return text;
    }
    text.resize(2 * text.size());
  }
}

// Only async-signal-safe calls: unlink(), write(), sigaction(), raise(). The signal stays
// blocked while this runs, so the raised one is taken, with its default action, on return.
extern "C" void on_interrupt(int signal) {
  if (const char* name = g_remove.load()) ::unlink(name);
  if (g_reset_color.load()) {
    static const char kReset[] = "\x1b[0m";
    ssize_t ignored = ::write(1, kReset, sizeof kReset - 1);
    (void)ignored;
  }
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  ::sigaction(signal, &dfl, nullptr);
  ::raise(signal);
}

// A signal ignored when the program starts (a hang-up under nohup, an interrupt in a
// background job) stays ignored.
void catch_interruptions() {
  for (int signal : kInterruptions) {
    struct sigaction was {};
    if (::sigaction(signal, nullptr, &was) != 0 || was.sa_handler == SIG_IGN) continue;
    struct sigaction act {};
    act.sa_handler = on_interrupt;
    sigemptyset(&act.sa_mask);
    for (int other : kInterruptions) sigaddset(&act.sa_mask, other);
    ::sigaction(signal, &act, nullptr);
  }
}

}  // namespace

void start_process() {
  fill_standard_descriptors();
  catch_interruptions();
  // A console piped into a program that stops reading must not kill the run half way (and
  // leave its temporary model file behind): console writes just fail quietly instead.
  std::signal(SIGPIPE, SIG_IGN);
  // Past a file-size limit a write fails, and the run reports that like a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
}

std::vector<std::string> arguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

bool stdout_is_terminal() {
  return ::isatty(1) == 1;
}

ConsoleColor console_color() {
  return ConsoleColor::sequences;
}

void set_console_color(int, int) {}

void write_stdout(std::string_view text) {
  write_fd(1, text);
}

void write_stderr(std::string_view text) {
  write_fd(2, text);
}

std::optional<std::string> getenv(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  return std::string(v);
}

void start_next(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> list;
  for (const std::string& a : args) list.push_back(const_cast<char*>(a.c_str()));
  list.push_back(nullptr);
  // The next program starts with the dispositions a program expects, not with the ones this
  // one set for itself; they are back in force should it not start.
  auto pipe = std::signal(SIGPIPE, SIG_DFL);
  auto file_size = std::signal(SIGXFSZ, SIG_DFL);
  ::execvp(program.c_str(), list.data());
  std::signal(SIGPIPE, pipe);
  std::signal(SIGXFSZ, file_size);
}

void remove_on_interrupt(const std::string& name) {
  char* copy = nullptr;
  if (!name.empty()) {
    copy = new char[name.size() + 1];
    std::memcpy(copy, name.c_str(), name.size() + 1);
  }
  set_remove_name(copy);
}

void reset_color_on_interrupt(bool reset) {
  g_reset_color = reset;
}

void run_interrupt_handler() {
  on_interrupt(SIGINT);
  // A caller that holds SIGINT back gets it here.
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  ::sigprocmask(SIG_UNBLOCK, &interrupt, nullptr);
  ::_exit(128 + SIGINT);
}

std::thread start_thread(std::function<void()> body) {
  // A new thread starts with the signal mask of the one that makes it.
  sigset_t held, was;
  sigemptyset(&held);
  for (int signal : kInterruptions) sigaddset(&held, signal);
  ::pthread_sigmask(SIG_BLOCK, &held, &was);
  struct Restore {
    sigset_t* mask;
    ~Restore() { ::pthread_sigmask(SIG_SETMASK, mask, nullptr); }
  } restore{&was};
  return std::thread(std::move(body));
}

const char* path_separators() {
  return "/\\";
}

std::string last_error() {
  return std::strerror(errno);
}

File open_read(const std::string& name) {
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return File{};
  struct stat st;
  int reason = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  if (reason != 0) {
    ::close(fd);
    errno = reason;
    return File{};
  }
  return file_of(fd);
}

File open_standard_input() {
  return file_of(::fcntl(0, F_DUPFD_CLOEXEC, 0));
}

int64_t read(File file, void* data, size_t size) {
  ssize_t got;
  do {
    got = ::read(fd_of(file), data, size);
  } while (got < 0 && errno == EINTR);
  return got;
}

int64_t read_at(File file, int64_t offset, void* data, size_t size) {
  ssize_t got;
  do {
    got = ::pread(fd_of(file), data, size, offset);
  } while (got < 0 && errno == EINTR);
  return got;
}

bool write(File file, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t got = ::write(fd_of(file), p, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

bool write_at(File file, int64_t offset, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t got = ::pwrite(fd_of(file), p, size, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    size -= static_cast<size_t>(got);
    offset += got;
  }
  return true;
}

bool can_seek(File file) {
  struct stat st;
  if (::fstat(fd_of(file), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return ::lseek(fd_of(file), 0, SEEK_CUR) >= 0;
}

int64_t seek(File file, int64_t offset) {
  return ::lseek(fd_of(file), offset, SEEK_SET);
}

bool close(File& file) {
  if (!file.valid()) return true;
  int rc = ::close(fd_of(file));
  file = File{};
  return rc == 0;
}

std::optional<FileId> file_id(File file) {
  struct stat st;
  if (::fstat(fd_of(file), &st) != 0) return std::nullopt;
  return FileId{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

std::optional<FileId> file_id(const std::string& name) {
  struct stat st;
  if (::stat(name.c_str(), &st) != 0) return std::nullopt;
  return FileId{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

std::optional<OutputPlace> output_place(const std::string& name) {
  // Through symbolic links as opening the name for writing would go, a dangling one to the
  // file it names. The name is never made absolute: in a directory deeper than the system's
  // path limit a relative name still works where an absolute one would not.
  constexpr int kMaxLinks = 40;
  std::string target = name;
  struct stat st;
  for (int links = 0;; ++links) {
    if (::lstat(target.c_str(), &st) != 0) {
      if (errno != ENOENT) return std::nullopt;
      mode_t mask = ::umask(0);
      ::umask(mask);
      return OutputPlace{target, static_cast<uint32_t>(0666 & ~mask)};
    }
    if (!S_ISLNK(st.st_mode)) break;
    std::optional<std::string> text = link_text(target, static_cast<size_t>(st.st_size));
    if (!text) return std::nullopt;
    if (links == kMaxLinks) {
      errno = ELOOP;
      return std::nullopt;
    }
    target = text->front() == '/' ? *text : directory_of(target) + *text;
  }
  if (!S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EEXIST;
    return std::nullopt;
  }
  if (::access(target.c_str(), W_OK) != 0) return std::nullopt;
  return OutputPlace{target, static_cast<uint32_t>(st.st_mode & 07777)};
}

File create_beside(const std::string& name, uint32_t mode, std::string* temp_name) {
  // A short name of its own rather than the model's with a suffix: a model name as long as
  // the file system allows must still have a temporary file beside it.
  std::string temp = directory_of(name) + "zemb.XXXXXX";
  // The handler's copy is made first; creating the file and handing its name over happen with
  // the interruptions held back.
  char* copy = new char[temp.size() + 1];
  sigset_t held, was;
  sigemptyset(&held);
  for (int signal : kInterruptions) sigaddset(&held, signal);
  ::sigprocmask(SIG_BLOCK, &held, &was);
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd >= 0) {
    std::memcpy(copy, temp.c_str(), temp.size() + 1);
    set_remove_name(copy);
  }
  ::sigprocmask(SIG_SETMASK, &was, nullptr);
  if (fd < 0) {
    delete[] copy;
    return File{};
  }
  ::fchmod(fd, static_cast<mode_t>(mode));
  *temp_name = temp;
  return file_of(fd);
}

std::string scratch_directory() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? dir : "/tmp";
}

File open_scratch() {
  const std::string where = scratch_directory();
#ifdef O_TMPFILE
  int fd = ::open(where.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) return file_of(fd);
#endif
  std::string name = where + "/zemb-XXXXXX";
  int tmp = ::mkostemp(name.data(), O_CLOEXEC);
  if (tmp < 0) return File{};
  ::unlink(name.c_str());
  return file_of(tmp);
}

bool replace(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool remove(const std::string& name) {
  return std::remove(name.c_str()) == 0;
}

namespace {

bool in_tree(const std::string& path, const char* top) {
  const size_t n = std::strlen(top);
  return path.compare(0, n, top) == 0 && (path.size() == n || path[n] == '/');
}

}  // namespace

bool in_device_tree(const std::string& name) {
  const size_t slash = name.rfind('/');
  const std::string dir = slash == std::string::npos ? "."
                          : slash == 0               ? "/"
                                                     : name.substr(0, slash);
  std::string where = dir;
  if (char* real = ::realpath(dir.c_str(), nullptr)) {
    where = real;
    std::free(real);
  }
  return (in_tree(where, "/dev") && !in_tree(where, "/dev/shm")) || in_tree(where, "/proc");
}

}  // namespace zemb::platform

#endif  // _WIN32
