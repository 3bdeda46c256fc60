/*
 * Runs the translator inside the test process by filling a Host with callbacks that capture its
 * console output, stop its clock and hide the environment. run_zemb hands such a host to
 * run_program for a whole run. RunFixture instead builds a Run over a deck in its own TempDir, so
 * that call() can drive one phase, with open_model() before it and model() after it when the phase
 * writes a model. The remaining helpers make decks and read files back.
 */
#include "support/harness.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace zemb::test {

TempDir::TempDir() {
  // Made exclusively under a random name, as mkdtemp would, but on every system.
  static std::mt19937_64 pick{std::random_device{}()};
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path candidate = base / ("zemb-test-" + std::to_string(pick()));
    std::error_code ec;
    // create_directory gives false both for a name already taken and for an error, and either way
    // the next random name is tried.
    if (std::filesystem::create_directory(candidate, ec)) {
      path_ = candidate;
      return;
    }
  }
  std::abort();
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form does not throw on a failed removal, which in a destructor would end the
  // test program.
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::string& content) const {
  std::string full = file(name);
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // its name is returned.
  std::ofstream(full, std::ios::binary) << content;
  return full;
}

std::vector<std::string> lines_naming(const std::string& text, const std::string& deck) {
  std::vector<std::string> found;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(deck, 0) == 0) found.push_back(line.substr(deck.size()));
  return found;
}

std::string deck_of_nodes(int count, const std::string& title, int groups) {
  char master[32];
  std::snprintf(master, sizeof master, "%5d%5d%5d", count, groups, 1);
  std::string deck = title + "\n" + master + "\n";
  for (int k = 1; k <= count; ++k) {
    char card[120];
    // Card 1 reads "1 1 0 0 0 0 1 0.2500 -0.5000 1.5 0 0.125 0 0". The minus is applied to the
    // integer remainder, so card 100 holds 0.0000 and not -0.0000.
    std::snprintf(card, sizeof card, "%d %d 0 0 0 0 %d %.4f %.4f 1.5 0 %.3f%s\n", k, k % 3, k % 2,
                  k * 0.25, -(k % 100) * 0.5, (k % 13) * 0.125, k == 1 ? " 0 0" : "");
    deck += card;
  }
  return deck + "    0\n\n\n";
}

std::string read_file(const std::string& path) {
  // A missing file gives the empty string, the same as an empty one.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string kept_text(const std::string& path, const std::string& text, const char* update) {
  // A variable set to the empty string counts as unset.
  if (const char* value = std::getenv(update); value && *value)
    std::ofstream(path, std::ios::binary) << text;
  return read_file(path);
}

bool file_exists(const std::string& path) {
  return std::filesystem::exists(path);
}

Outcome run_zemb(const std::vector<std::string>& args, const RunOptions& options) {
  Outcome outcome;
  Host host;
  host.argv.push_back(options.argv0);
  host.argv.insert(host.argv.end(), args.begin(), args.end());
  size_t next_line = 0;
  host.read_line = [&]() -> std::optional<std::string> {
    if (next_line >= options.console_lines.size()) return std::nullopt;
    return options.console_lines[next_line++];
  };
  host.write_out = [&](std::string_view s) { outcome.out.append(s); };
  host.write_err = [&](std::string_view s) { outcome.err.append(s); };
  // Variables other than TEVD read as unset, so the environment of the test run has no influence.
  host.getenv = [&](const char* name) -> std::optional<std::string> {
    if (std::string(name) == "TEVD") return options.tevd;
    return std::nullopt;
  };
  host.now = [] { return int64_t{1000}; };
  host.alloc = [](size_t n) { return std::malloc(n); };
  host.release = [](void* p) { std::free(p); };
  host.exec = [](const std::string&, const std::vector<std::string>&) {};
  if (options.tweak) options.tweak(host);
  outcome.status = run_program(host);
  return outcome;
}

RunFixture::RunFixture(const std::string& deck_text, int32_t memsize) {
  host_.write_out = [this](std::string_view s) { out_.append(s); };
  host_.write_err = [this](std::string_view s) { err_.append(s); };
  host_.getenv = [](const char*) -> std::optional<std::string> { return std::nullopt; };
  host_.now = [] { return int64_t{1000}; };
  host_.alloc = [](size_t n) { return std::malloc(n); };
  host_.release = [](void* p) { std::free(p); };
  host_.exec = [](const std::string&, const std::vector<std::string>&) {};
  run_ = std::make_unique<Run>(host_);
  pool_.assign(static_cast<size_t>(memsize), 0);
  run_->memsize = memsize;
  run_->membuf = nullptr;
  std::string deck = dir_.write("deck.dat", deck_text);
  run_->fname = deck;
  run_->deckname = deck;
  run_->fpin.open(deck);
}

RunFixture::~RunFixture() {
  // The run goes first, while the host callbacks and the strings they append to still exist.
  run_.reset();
}

int RunFixture::call(const std::function<void(Run&)>& f) {
  // The pool is owned here, not by the run, so that the run does not release it.
  run_->membuf = pool_.data();
  int status = -1;
  try {
    f(*run_);
  } catch (const RunEnd& end) {
    status = end.status;
  }
  run_->membuf = nullptr;
  return status;
}

void RunFixture::open_model() {
  run_->fpout.open(dir_.file("model.lst"));
}

std::string RunFixture::model() {
  run_->fpout.commit();
  return read_file(dir_.file("model.lst"));
}

std::string zemb_banner() {
  return "\n\nZEMB/ZETHM developers   ZEMB (Make Lumora input file)- 21-MAY-93  Ver 3.10-S\n"
         "Copyright (c) 1989-1993 ZEMB/ZETHM developers.  All rights reserved.\n\n\n"
         "** Memory Dynamically Allocated = 64000 bytes\n";
}

}  // namespace zemb::test
