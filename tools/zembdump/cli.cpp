// The command line of zembdump.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>

#include "zembdump.h"

namespace zembdump {

namespace {

// Turns a command line into one run over a single model file and an exit status. dump_main parses
// the arguments, opens the model, and then either streams the listing or walks the whole file
// first and writes JSON, VTK or both. Header checks that fail along the way collect in a
// Disagreements sink and are reported only after the outputs are flushed. File identities are
// compared before anything is written, so that no output lands on the model. FdBuf carries stream
// output to a descriptor and keeps the errno of a failed write for the message.
const char kUsage[] =
    "Usage: zembdump [--json] [--vtk OUT.vtu [--ascii]] FILE\n"
    "Shows what a model file written by zemb or zethm (.lst, .ltt, .let) holds, in either\n"
    "record width.\n"
    "\n"
    "  (no option)    a listing of every section, record and field, with the header's\n"
    "                 counts and sizes checked against what the file holds\n"
    "  --json         the same content as one JSON document\n"
    "  --vtk OUT.vtu  write the mesh as a VTK unstructured grid (ParaView, meshio): the nodes\n"
    "                 with their boundary-code bits and temperatures, one cell per element\n"
    "                 with its group, element type and material number; the data arrays\n"
    "                 are raw binary (appended data)\n"
    "  --ascii        with --vtk: the data arrays as text\n"
    "  --help         show this text\n"
    "  --version      show the version\n"
    "\n"
    "Exit status: 0 when the file could be read to its end and agrees with its header, 1 on\n"
    "any error (a damaged file, a disagreement between the header and the file, an output\n"
    "that cannot be written; the outputs are written all the same where the file could be\n"
    "read to its end), 2 on a wrong command line.\n";

#ifndef O_CLOEXEC
// Zero leaves the open flags unchanged when or-ed in, so the calls below need no conditionals.
#define O_CLOEXEC 0
#endif
#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
#ifndef O_BINARY
#define O_BINARY 0
#endif

enum Status { kOk = 0, kFailed = 1, kBadUsage = 2 };

// An empty vtk or file means that the name was not given; later code tests for just that.
struct Options {
  bool json = false;
  std::string vtk;
  bool ascii = false;
  std::string file;
  bool help = false;
  bool version = false;
};

// Returns an error text, or an empty one.
std::string parse(const std::vector<std::string>& args, Options& o) {
  // Rules that involve several options wait until after the loop, so the options may come in any
  // order.
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--json") {
      o.json = true;
    } else if (a == "--ascii") {
      o.ascii = true;
    } else if (a == "--vtk") {
      if (k + 1 == args.size()) return "--vtk needs the name of the file to write";
      // The next argument is taken as it stands, even with a leading dash: "--vtk --json" names an
      // output file "--json".
      o.vtk = args[++k];
    } else if (a.size() > 1 && a[0] == '-') {
      // A lone "-" passes this test because of the size check and counts as a file name.
      return "unknown option " + a;
    } else if (o.file.empty()) {
      o.file = a;
    } else {
      return "only one model file at a time (" + o.file + ", " + a + ")";
    }
  }
  if (!o.help && !o.version && o.file.empty()) return "no model file given";
  if (o.ascii && o.vtk.empty()) return "--ascii goes with --vtk";
  return "";
}

// What tells one file from every other, whatever names it has.
struct FileId {
  // Stays false when the system gives no identity, and same_file then reports no match.
  bool known = false;
  uint64_t device = 0, index = 0;
};

// Asks about the open descriptor and not a path, so the answer holds even if the name is replaced
// meanwhile.
FileId file_id(int fd) {
  FileId id;
#ifdef _WIN32
  BY_HANDLE_FILE_INFORMATION info;
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, &info)) {
    id = {true, info.dwVolumeSerialNumber,
          (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
  }
#else
  struct stat st {};
  if (::fstat(fd, &st) == 0) id = {true, uint64_t(st.st_dev), uint64_t(st.st_ino)};
#endif
  return id;
}

bool same_file(const FileId& a, const FileId& b) {
  return a.known && b.known && a.device == b.device && a.index == b.index;
}

// Expects a mode that is not a regular file's, since the last line is the answer for whatever else
// remains.
const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a pipe";
#ifdef S_ISSOCK
  if (S_ISSOCK(mode)) return "a socket";
#endif
  return "not a regular file";
}

std::string reason(int error) {
  return std::string(" (") + std::strerror(error) + ")";
}

// Sole owner of a descriptor, with -1 for none. Copying is deleted because two owners would close
// the same number twice, and the second close could hit an unrelated file that had reused it.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  void reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  // Closes now, so that a failure to close can be reported.
  bool close() {
    // The number is forgotten before closing, so the destructor does not close it again even when
    // this close fails. Call it only while a descriptor is held.
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_ = -1;
};

// Only a regular file is opened: a directory cannot be read, and a device or a pipe might block
// the open or never end. Returns an error text, or an empty one.
std::string open_model(const std::string& path, Descriptor& fd, struct stat& st) {
  if (::stat(path.c_str(), &st) != 0) return "cannot be read" + reason(errno);
  if (!S_ISREG(st.st_mode)) return std::string("not a regular file (") + kind_of(st.st_mode) + ")";
  // O_NONBLOCK matters if the name has become a pipe since the stat: without it the open could
  // wait for a writer.
  int raw = ::open(path.c_str(), O_RDONLY | O_BINARY | O_CLOEXEC | O_NONBLOCK);
  if (raw < 0) return "cannot be read" + reason(errno);
  // Ownership passes on before the next check, so the early returns below leak nothing.
  fd.reset(raw);
  // This overwrites st with the data of the file actually opened; dump_main takes the model's size
  // from it.
  if (::fstat(raw, &st) != 0) return "cannot be read" + reason(errno);
  // The name may have been replaced between the two looks.
  if (!S_ISREG(st.st_mode)) return std::string("not a regular file (") + kind_of(st.st_mode) + ")";
  return "";
}

// The checks of the header against the file that fail: how many, and the first of them.
class Disagreements : public Sink {
 public:
  void check(const Check& c) override {
    if (c.ok()) return;
    if (count_++ == 0) first_ = c;
  }
  // Empty when the file agrees with its header.
  std::string message() const {
    if (count_ == 0) return "";
    std::string text = first_.what + ": the file says " + std::to_string(first_.stated) +
                       ", expected " + std::to_string(first_.actual);
    // With count_ at 3 the text ends in "(and 2 more disagreements)", with 2 in "(and 1 more
    // disagreement)".
    if (count_ > 1) {
      text += " (and " + std::to_string(count_ - 1) + " more disagreement" +
              (count_ > 2 ? "s" : "") + ")";
    }
    return text;
  }

 private:
  int64_t count_ = 0;
  // Meaningful only once count_ is above zero.
  Check first_;
};

// Writes the mesh to the file named by --vtk. The file is opened without truncating it, and
// truncated only once it is known not to be the model itself under another name.
int write_vtk_file(const Options& o, const FileId& model_id, const Model& model,
                   const MeshCounts& counts, std::ostream& err) {
  auto failed = [&](int error) {
    err << "zembdump: " << o.vtk << ": cannot be written" << reason(error) << "\n";
    return kFailed;
  };
  Descriptor vtk(::open(o.vtk.c_str(), O_WRONLY | O_CREAT | O_BINARY | O_CLOEXEC, 0666));
  struct stat st {};
  if (vtk.get() < 0 || ::fstat(vtk.get(), &st) != 0) return failed(errno);
  // Has to come before the ftruncate, which would otherwise empty the model.
  if (same_file(file_id(vtk.get()), model_id)) {
    err << "zembdump: " << o.vtk << ": is the model file " << o.file
        << " itself; not overwritten\n";
    return kFailed;
  }
  // Only a regular file is cut to zero length; ftruncate fails on a pipe or a terminal, which can
  // still be written to.
  if (S_ISREG(st.st_mode) && ::ftruncate(vtk.get(), 0) != 0) return failed(errno);
  FdBuf buf(vtk.get());
  std::ostream vtu(&buf);
  try {
    write_vtu(vtu, model, counts, o.ascii);
  } catch (const OutputFailed&) {
    // EIO stands in when the stream failed without a write error recorded in the buffer.
    return failed(buf.error() ? buf.error() : EIO);
  }
  // Closed by hand because some file systems report a failed write only at close.
  if (!vtk.close()) return failed(errno);
  return kOk;
}

// Flushes the standard output; false, with a message, when it cannot be written.
bool flushed(std::ostream& out, std::ostream& err) {
  if (out.flush()) return true;
  err << "zembdump: the standard output cannot be written";
  // The stream may sit on some other kind of buffer, in which case the message goes without a
  // reason.
  if (auto* buf = dynamic_cast<FdBuf*>(out.rdbuf()); buf && buf->error()) {
    err << reason(buf->error());
  }
  err << "\n";
  return false;
}

}  // namespace

FdBuf::FdBuf(int fd) : fd_(fd) {
  setp(buf_, buf_ + sizeof buf_);
}

// A write may take only part of the block: if 4 of 10 bytes go out, p moves on by 4 and the loop
// retries with 6.
bool FdBuf::write_all(const char* p, size_t n) {
  while (n > 0) {
    ssize_t done = ::write(fd_, p, n);
    if (done < 0 && errno == EINTR) continue;
    // A return of zero counts as an error too, or the loop might never end.
    if (done <= 0) {
      error_ = done < 0 ? errno : EIO;
      return false;
    }
    p += done;
    n -= static_cast<size_t>(done);
  }
  return true;
}

bool FdBuf::drain() {
  bool ok = write_all(pbase(), static_cast<size_t>(pptr() - pbase()));
  // The buffer is emptied even after a failure; error_ then makes the callers refuse further
  // output.
  setp(buf_, buf_ + sizeof buf_);
  return ok;
}

// Called when the buffer is full. Draining first makes room for c; an eof argument asks for the
// drain alone.
FdBuf::int_type FdBuf::overflow(int_type c) {
  if (error_ || !drain()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

// A block larger than the buffer goes out at once, without a copy.
std::streamsize FdBuf::xsputn(const char* s, std::streamsize n) {
  if (error_) return 0;
  // Compares with the space left, not the whole buffer: with 100 bytes free, 99 are copied, while
  // 100 go the direct way.
  if (n < epptr() - pptr()) {
    traits_type::copy(pptr(), s, static_cast<size_t>(n));
    pbump(static_cast<int>(n));
    return n;
  }
  // Buffered bytes must go out before the block, or the output would be out of order.
  if (!drain() || !write_all(s, static_cast<size_t>(n))) return 0;
  return n;
}

// A result of -1 makes the stream's flush fail, which is how flushed learns of a write error.
int FdBuf::sync() {
  return !error_ && drain() ? 0 : -1;
}

int dump_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              int out_fd) {
  Options o;
  if (std::string problem = parse(args, o); !problem.empty()) {
    err << "zembdump: " << problem << "\n" << kUsage;
    return kBadUsage;
  }
  if (o.help || o.version) {
    out << (o.help ? kUsage : "zembdump " ZEMB_VERSION "\n");
    return flushed(out, err) ? kOk : kFailed;
  }
  Descriptor model;
  struct stat st {};
  if (std::string problem = open_model(o.file, model, st); !problem.empty()) {
    err << "zembdump: " << o.file << ": " << problem << "\n";
    return kFailed;
  }
  const FileId model_id = file_id(model.get());
  // A negative out_fd means there is no descriptor to compare, and the check is skipped.
  if (out_fd >= 0 && same_file(file_id(out_fd), model_id)) {
    err << "zembdump: the standard output is the model file " << o.file
        << " itself; nothing written\n";
    return kFailed;
  }
  // Model gets the bare descriptor number, so the Descriptor above must outlive every use of m.
  const Model m{model.get(), static_cast<int64_t>(st.st_size)};
  // A file that disagrees with its header is damaged: its outputs are written, as they show
  // where, and the status says so.
  Disagreements disagreements;
  // Flushing comes first, so a disagreement is reported after the output it concerns; if the flush
  // fails, that is the only message.
  auto status = [&] {
    if (!flushed(out, err)) return kFailed;
    if (std::string text = disagreements.message(); !text.empty()) {
      err << "zembdump: " << o.file << ": " << text << "\n";
      return kFailed;
    }
    return kOk;
  };
  try {
    if (!o.json && o.vtk.empty()) {
      if (std::optional<std::string> fault = write_listing(out, o.file, m)) {
        err << "zembdump: " << o.file << ": " << *fault << "\n";
        return kFailed;
      }
      // The listing does not fill disagreements, so a second walk collects them.
      walk_again(m, disagreements, std::nullopt);
      return status();
    }
    // Nothing is written for a file that cannot be read to its end.
    if (std::optional<std::string> fault = walk_model(m, disagreements)) {
      err << "zembdump: " << o.file << ": " << *fault << "\n";
      return kFailed;
    }
    if (o.json) write_json(out, o.file, m);
    if (!o.vtk.empty()) {
      MeshCounts counts = count_mesh(m);
      // A VTK failure has already printed its message, so its status is returned directly.
      if (int status = write_vtk_file(o, model_id, m, counts, err); status != kOk) return status;
      // With --json this line is left out, as it would follow the JSON document on the same
      // stream.
      if (!o.json) {
        out << o.vtk << ": " << counts.points << " points, " << counts.cells << " cells\n";
      }
    }
  } catch (const OutputFailed&) {
    // Called for its message; the run has failed whatever it returns.
    flushed(out, err);
    return kFailed;
  } catch (const ModelChanged& changed) {
    out.flush();
    err << "zembdump: " << o.file << ": changed while it was read (" << changed.message << ")\n";
    return kFailed;
  }
  return status();
}

}  // namespace zembdump
