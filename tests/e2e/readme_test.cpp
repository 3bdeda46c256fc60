// The README's runs of zemb --check and zemb --echo, held to the decks of examples/mistakes/:
// every line the README shows is what the run prints, in its order ("..." stands for lines
// left out of a listing), and so is the exit status it shows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/harness.h"

namespace zemb::test::e2e {
namespace {

// One command of the README with the output shown under it.
struct ShownRun {
  std::string mode;  // --check or --echo
  std::string deck;
  std::vector<std::string> output;
  int status = -1;  // as shown by a following "$ echo $?", or -1
};

// The runs of the deck modes in the README's code blocks.
std::vector<ShownRun> shown_runs(const std::string& readme) {
  std::vector<ShownRun> runs;
  std::istringstream in(readme);
  bool in_block = false, in_run = false, status_next = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("```", 0) == 0) {
      in_block = !in_block;
      in_run = status_next = false;
      continue;
    }
    if (!in_block) continue;
    if (status_next) {
      runs.back().status = std::stoi(line);
      status_next = false;
      continue;
    }
    if (line.rfind("$ ", 0) == 0) {
      in_run = false;
      std::istringstream words(line.substr(2));
      std::string program, mode, deck;
      words >> program >> mode >> deck;
      if (program == "zemb" && (mode == "--check" || mode == "--echo")) {
        runs.push_back({mode, deck, {}});
        in_run = true;
      } else if (line == "$ echo $?" && !runs.empty()) {
        status_next = true;
      }
      continue;
    }
    if (in_run) runs.back().output.push_back(line);
  }
  return runs;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string without(std::string text, const std::string& part) {
  for (size_t at; (at = text.find(part)) != std::string::npos;) text.erase(at, part.size());
  return text;
}

TEST(Readme, DeckModeOutputsAreWhatTheExampleDecksGive) {
  const std::string source(ZEMB_SOURCE_DIR);
  const std::vector<ShownRun> runs = shown_runs(read_file(source + "/README.md"));
  ASSERT_GE(runs.size(), 3u);
  for (const ShownRun& shown : runs) {
    SCOPED_TRACE(shown.mode + " " + shown.deck);
    TempDir dir;
    const std::string deck =
        dir.write(shown.deck, read_file(source + "/examples/mistakes/" + shown.deck));
    Outcome r = run_zemb({shown.mode, deck});
    if (shown.status >= 0) {
      EXPECT_EQ(r.status, shown.status);
    }
    // As run in the decks' directory.
    const std::vector<std::string> got =
        lines_of(without(r.out, deck.substr(0, deck.size() - shown.deck.size())));
    size_t at = 0;
    bool skipping = false;  // after a "...": the next line shown may come later
    for (const std::string& want : shown.output) {
      if (want == "...") {
        skipping = true;
        continue;
      }
      if (skipping)
        while (at < got.size() && got[at] != want) ++at;
      ASSERT_LT(at, got.size()) << "not printed: " << want << "\n" << r.out;
      EXPECT_EQ(got[at], want);
      ++at;
      skipping = false;
    }
    if (!skipping) {
      EXPECT_EQ(at, got.size()) << "printed but not shown:\n" << r.out;
    }
  }
}

}  // namespace
}  // namespace zemb::test::e2e
