#include "model/modelfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zemb {

namespace {
constexpr size_t kBuffer = 1 << 16;

bool write_all(int fd, const char* p, size_t n, int64_t* limit_left) {
  while (n > 0) {
    size_t chunk = n;
    if (*limit_left >= 0) {
      if (*limit_left == 0) {
        errno = ENOSPC;
        return false;
      }
      if (static_cast<int64_t>(chunk) > *limit_left) chunk = static_cast<size_t>(*limit_left);
    }
    ssize_t got = ::write(fd, p, chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    n -= static_cast<size_t>(got);
    if (*limit_left >= 0) *limit_left -= got;
  }
  return true;
}
}  // namespace

ModelFile::~ModelFile() {
  discard();
}

bool ModelFile::open(const std::string& path) {
  discard();
  // The model goes where opening the name for writing would put it: not over a directory or a
  // device, not over a file that may not be written, and through a symbolic link to its
  // target. An existing file keeps its permissions.
  std::string target = path;
  mode_t mode;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    // errno tells the caller why: a directory, another kind of file that is not written over,
    // or what access() found.
    if (!S_ISREG(st.st_mode)) {
      errno = S_ISDIR(st.st_mode) ? EISDIR : EEXIST;
      return false;
    }
    if (::access(path.c_str(), W_OK) != 0) return false;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return false;
    target = real;
    std::free(real);
    mode = st.st_mode & 07777;
  } else {
    if (errno != ENOENT) return false;
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  std::vector<char> name(target.begin(), target.end());
  const char kSuffix[] = ".XXXXXX";
  name.insert(name.end(), kSuffix, kSuffix + sizeof kSuffix);  // with its terminator
  int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  ::fchmod(fd, mode);
  path_ = target;
  temp_ = name.data();
  fd_ = fd;
  buf_.clear();
  buf_.reserve(kBuffer);
  written_ = flushed_ = 0;
  return true;
}

bool ModelFile::flush() {
  if (buf_.empty()) return true;
  int64_t left = fail_after_ < 0 ? -1 : std::max<int64_t>(0, fail_after_ - flushed_);
  bool ok = write_all(fd_, buf_.data(), buf_.size(), &left);
  if (ok) flushed_ += static_cast<int64_t>(buf_.size());
  buf_.clear();
  return ok;
}

bool ModelFile::write(const void* data, size_t size) {
  if (fd_ < 0) return false;
  const char* p = static_cast<const char*>(data);
  written_ += static_cast<int64_t>(size);
  if (buf_.size() + size > kBuffer) {
    if (!flush()) return false;
    if (size >= kBuffer) {
      int64_t left = fail_after_ < 0 ? -1 : std::max<int64_t>(0, fail_after_ - flushed_);
      if (!write_all(fd_, p, size, &left)) return false;
      flushed_ += static_cast<int64_t>(size);
      return true;
    }
  }
  buf_.insert(buf_.end(), p, p + size);
  return true;
}

bool ModelFile::rewrite(int64_t offset, const void* data, size_t size) {
  if (fd_ < 0 || !flush()) return false;
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t got = ::pwrite(fd_, p, size, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    size -= static_cast<size_t>(got);
    offset += got;
  }
  return true;
}

bool ModelFile::commit() {
  if (fd_ < 0) return false;
  bool ok = flush();
  ok = (::close(fd_) == 0) && ok;
  fd_ = -1;
  if (ok) ok = std::rename(temp_.c_str(), path_.c_str()) == 0;
  if (!ok) std::remove(temp_.c_str());
  temp_.clear();
  return ok;
}

void ModelFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) std::remove(temp_.c_str());
  temp_.clear();
  buf_.clear();
}

}  // namespace zemb
