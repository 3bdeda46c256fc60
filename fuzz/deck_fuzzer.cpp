// Runs a whole translation on the fuzzer's bytes as the deck. Every run starts from a fresh
// Run in a fresh file; any crash, sanitizer report, leak or hang is a finding.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "zemb.h"

namespace {

const std::string& work_dir() {
  static const std::string dir = [] {
    std::string templ = (std::filesystem::temp_directory_path() / "zemb-fuzz-XXXXXX").string();
    if (!mkdtemp(templ.data())) std::abort();
    return templ;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte picks the record width switch; the rest is the deck.
  bool wide = size > 0 && (data[0] & 1);
  if (size > 0) ++data, --size;
  const std::string deck = work_dir() + "/deck.dat";
  {
    std::ofstream out(deck, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  zemb::Host host;
  host.argv = {"zemb"};
  if (wide) host.argv.push_back("/l");
  host.argv.push_back(deck);
  host.read_line = []() -> std::optional<std::string> { return std::nullopt; };
  host.write_out = [](std::string_view) {};
  host.write_err = [](std::string_view) {};
  host.getenv = [](const char*) -> std::optional<std::string> { return std::nullopt; };
  host.now = [] { return int64_t{1000}; };
  host.alloc = [](size_t n) { return std::malloc(n); };
  host.release = [](void* p) { std::free(p); };
  host.exec = [](const std::string&, const std::vector<std::string>&) {};
  int status = zemb::run_program(host);
  if (status != 0 && status != 1) std::abort();
  std::error_code ec;
  for (const char* ext : {".lst", ".ltt", ".let"})
    std::filesystem::remove(work_dir() + "/deck" + ext, ec);
  return 0;
}
