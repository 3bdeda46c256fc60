// Running whole translations in-process, with the console captured.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zemb.h"

namespace zemb::test {

// A fresh directory, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  // Writes a file in the directory and returns its full name.
  std::string write(const std::string& name, const std::string& content) const;

 private:
  std::filesystem::path path_;
};

std::string read_file(const std::string& path);
// A file of the tree that holds a table of the program's in text (for the Python package): what
// it holds, after rewriting it with text when the environment variable `update` is set.
std::string kept_text(const std::string& path, const std::string& text, const char* update);
// The lines of a run's output that name the deck (diagnostics, the summary), each without the
// deck's name.
std::vector<std::string> lines_naming(const std::string& text, const std::string& deck);
bool file_exists(const std::string& path);
// A deck titled title of count nodal cards in free form and no loads, whose master card announces
// groups element groups (none follow: a group announced makes the run end at the group phase).
// Past 1141 nodes the nodal section is read in several passes; its model is 18 bytes a node.
std::string deck_of_nodes(int count, const std::string& title = "NODES", int groups = 0);

struct Outcome {
  int status = -1;
  std::string out;  // console output
  std::string err;  // context lines
};

struct RunOptions {
  std::string argv0 = "zemb";
  std::vector<std::string> console_lines;  // answers to the prompt; then end of input
  std::optional<std::string> tevd;
  std::function<void(Host&)> tweak;  // last changes to the host before the run
};

// Runs the program with the given arguments; the clock stands still, so elapsed times read
// 0.0000.
Outcome run_zemb(const std::vector<std::string>& args, const RunOptions& options = {});

// A run set up by hand over a deck, for driving one reader or phase directly.
class RunFixture {
 public:
  explicit RunFixture(const std::string& deck_text, int32_t memsize = 64000);
  ~RunFixture();
  Run& run() { return *run_; }
  const std::string& out() {
    run_->con.flush();
    return out_;
  }
  // The context lines written on standard error.
  const std::string& err() const { return err_; }
  // Calls f; returns the exit status when the run ended inside it, -1 when f returned.
  int call(const std::function<void(Run&)>& f);
  // Opens the model file that the phase writes; model() commits it and returns its bytes.
  void open_model();
  std::string model();

 private:
  TempDir dir_;
  Host host_;
  std::string out_, err_;
  std::vector<uint8_t> pool_;
  std::unique_ptr<Run> run_;
};

// The console text that every run starting with a ZEMB banner prints before the deck is opened.
std::string zemb_banner();

}  // namespace zemb::test
