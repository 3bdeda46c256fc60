// Runs a whole translation on the fuzzer's bytes as the deck. Every run starts from a fresh
// Run in a fresh file; any crash, sanitizer report, leak or hang is a finding. So is a
// translation that ends with status 0 and leaves a model file that zembdump's walk faults on
// or whose stated counts and sizes disagree with what it holds: the file is then wrong even
// though nothing crashed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "zemb.h"
#include "zembdump.h"

namespace {

void remove_work_dir();

const std::string& work_dir() {
  static const std::string dir = [] {
    std::string templ = (std::filesystem::temp_directory_path() / "zemb-fuzz-XXXXXX").string();
    if (!mkdtemp(templ.data())) std::abort();
    return templ;
  }();
  // Every worker of every run makes one: a run that ends normally takes its own away, one that
  // finds something keeps it, with the files of the last translation in it. Registered after
  // dir is made, so that it runs before dir is destroyed.
  [[maybe_unused]] static const bool removed_at_exit = std::atexit(remove_work_dir) == 0;
  return dir;
}

void remove_work_dir() {
  std::error_code ignored;
  std::filesystem::remove_all(work_dir(), ignored);
}

// Remembers the first stated count or size that the file does not bear out.
struct FirstDisagreement : zembdump::Sink {
  std::string what;
  void check(const zembdump::Check& c) override {
    if (c.ok() || !what.empty()) return;
    what = c.what + " stated " + std::to_string(c.stated) + ", actual " + std::to_string(c.actual);
  }
};

// A model file of a successful translation must read back whole and agree with itself.
void walk_or_abort(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0) std::abort();
  FirstDisagreement sink;
  const std::optional<std::string> fault =
      zembdump::walk_model(zembdump::Model{fd, static_cast<int64_t>(st.st_size)}, sink);
  ::close(fd);
  if (fault) {
    std::fprintf(stderr, "zembdump's walk faults: %s\n", fault->c_str());
    std::abort();
  }
  if (!sink.what.empty()) {
    std::fprintf(stderr, "zembdump finds %s\n", sink.what.c_str());
    std::abort();
  }
}

// What a translation leaves: status, console, context lines and the model files.
struct Translation {
  int status = 0;
  std::string out, err, models;
  bool operator==(const Translation&) const = default;
};

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Translation translate(const std::string& deck, bool wide, bool small_pool, bool reread,
                      bool readers_only = false) {
  Translation t;
  zemb::Host host;
  host.argv = {"zemb"};
  if (wide) host.argv.push_back("/l");
  host.argv.push_back(deck);
  host.read_line = []() -> std::optional<std::string> { return std::nullopt; };
  host.write_out = [&t](std::string_view text) { t.out += text; };
  host.write_err = [&t](std::string_view text) { t.err += text; };
  host.getenv = [](const char*) -> std::optional<std::string> { return std::nullopt; };
  host.now = [] { return int64_t{1000}; };
  // A pool of a few thousand bytes: a deck of some sixty nodes takes two passes over its nodal
  // cards.
  if (small_pool)
    host.alloc = [](size_t n) { return n > 4000 ? nullptr : std::malloc(n); };
  else
    host.alloc = [](size_t n) { return std::malloc(n); };
  host.release = [](void* p) { std::free(p); };
  host.exec = [](const std::string&, const std::vector<std::string>&) {};
  host.reread_nodal_cards = reread;
  host.readers_only = readers_only;
  t.status = zemb::run_program(host);
  if (t.status != 0 && t.status != 1) std::abort();
  std::error_code ec;
  for (const char* ext : {".lst", ".ltt", ".let"}) {
    const std::string model = work_dir() + "/deck" + ext;
    if (t.status == 0 && std::filesystem::exists(model)) walk_or_abort(model);
    t.models += std::string(ext) + ":" + file_bytes(model);
    std::filesystem::remove(model, ec);
  }
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte picks the record width switch and the pool; the rest is the deck.
  const bool wide = size > 0 && (data[0] & 1);
  const bool small_pool = size > 0 && (data[0] & 2);
  if (size > 0) ++data, --size;
  const std::string deck = work_dir() + "/deck.dat";
  {
    std::ofstream out(deck, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const Translation first = translate(deck, wide, small_pool, false);
  // The node pass takes what the separate pass kept instead of reading the cards again: reading
  // them all again must give the same run, byte for byte.
  if (small_pool && !(translate(deck, wide, small_pool, true) == first)) {
    std::fprintf(stderr, "the node pass reading every card again gives another run\n");
    std::abort();
  }
  // The fast path reads plain cards in place and leaves every other card to the field readers:
  // the readers alone must give the same run, byte for byte.
  if (!(translate(deck, wide, small_pool, false, true) == first)) {
    std::fprintf(stderr, "the field readers alone give another run than the fast path\n");
    std::abort();
  }
  return 0;
}
