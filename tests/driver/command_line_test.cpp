// The command line as users of both Unix and DOS type it: help, switches against absolute
// paths, names beyond the first, and what standard error adds to the console's messages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/harness.h"

namespace zemb::test {
namespace {

// The one card is both the nodal card read for the coordinate system (fourteen values) and,
// with no nodes, the first load card, in its columns.
const char kDeck[] =
    "CMDLINE\n    0    0    1    0  0 0\n"
    "    0    0         0         0         0         0         0         0 0 0 0 0 0 0\n\n\n";

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// An empty answer to the prompt, so that a run that did not take a deck ends at once.
RunOptions prompt_answered() {
  RunOptions o;
  o.console_lines = {""};
  return o;
}

TEST(CommandLine, EveryWayOfAskingForHelpPrintsTheUsage) {
  const std::string usage = run_zemb({"--help"}).out;
  ASSERT_TRUE(has(usage, "Usage: zemb")) << usage;
  for (const char* ask : {"-h", "-?", "/?"}) {
    Outcome r = run_zemb({ask});
    EXPECT_EQ(r.status, 0) << ask;
    EXPECT_EQ(r.out, usage) << ask;
    EXPECT_EQ(r.err, "") << ask;
  }
}

TEST(CommandLine, HelpOnlyAsTheOnlyArgument) {
  // Beside another argument it is what it always was: the first name, here a missing deck.
  Outcome r = run_zemb({"-h", "x.dat"}, prompt_answered());
  EXPECT_TRUE(has(r.out, "Input file [-h] does not exist\n")) << r.out;
  EXPECT_FALSE(has(r.out, "Usage:")) << r.out;
}

struct ArgumentCase {
  const char* arg;
  bool is_name;  // taken as the deck's name rather than matched as a switch
};

class ArgumentKind : public testing::TestWithParam<ArgumentCase> {};

TEST_P(ArgumentKind, AbsolutePathsAreNamesWhateverTheirFirstLetter) {
  const ArgumentCase& c = GetParam();
  Outcome r = run_zemb({c.arg}, prompt_answered());
  const std::string missing = std::string("Input file [") + c.arg + "] does not exist\n";
  EXPECT_EQ(has(r.out, missing), c.is_name) << r.out;
  EXPECT_EQ(has(r.err, std::string("'") + c.arg + "'"), c.is_name) << r.err;
  // The prompt's empty answer in both cases: after a name that failed to open, not a success.
  EXPECT_EQ(r.status, c.is_name ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, ArgumentKind,
    testing::Values(
        // A slash after the first character: a path, even where a switch letter follows.
        ArgumentCase{"/srv/x.dat", true}, ArgumentCase{"/sys/../x.dat", true},
        ArgumentCase{"/Long/x.dat", true}, ArgumentCase{"/c/x.dat", true},
        ArgumentCase{"/s/", true}, ArgumentCase{"//", true},
        // Everything else is matched as before: switches by their first letter, a lone slash
        // and an unknown switch as the name.
        ArgumentCase{"/l", false}, ArgumentCase{"/Long", false}, ArgumentCase{"/sx.dat", false},
        ArgumentCase{"-s/x.dat", false}, ArgumentCase{"-c", false}, ArgumentCase{"/", true},
        ArgumentCase{"/x", true}));

// Runs a real deck in dir with the given arguments after its name; counts the programs started.
struct DeckRun {
  Outcome outcome;
  int started = 0;
};

DeckRun run_deck(const TempDir& dir, const std::vector<std::string>& after) {
  std::vector<std::string> args = {dir.write("deck.dat", kDeck)};
  args.insert(args.end(), after.begin(), after.end());
  DeckRun r;
  RunOptions o;
  o.tweak = [&r](Host& h) {
    h.exec = [&r](const std::string&, const std::vector<std::string>&) { ++r.started; };
  };
  r.outcome = run_zemb(args, o);
  EXPECT_TRUE(file_exists(dir.file("deck.lst")));
  return r;
}

TEST(CommandLine, NamesAfterTheDeckAreIgnoredAndNamedOnStandardError) {
  TempDir dir;
  DeckRun alone = run_deck(dir, {});
  DeckRun more = run_deck(dir, {"b.dat", "/cdrom/c.dat"});
  EXPECT_EQ(alone.outcome.status, 0);
  EXPECT_EQ(more.outcome.status, 0);
  // The deck's own warnings (its load card is loosely typed) come alike in both runs.
  EXPECT_EQ(alone.outcome.err.find("zemb:"), std::string::npos);
  EXPECT_EQ(more.outcome.err,
            "zemb: one deck per run; 'b.dat' ignored\n"
            "zemb: one deck per run; '/cdrom/c.dat' ignored\n" +
                alone.outcome.err);
  // The console is the format: the same bytes with or without the extra names.
  EXPECT_EQ(more.outcome.out, alone.outcome.out);
  // A path that begins like /c does not chain.
  EXPECT_EQ(more.started, 0);
}

TEST(CommandLine, SwitchesAfterTheDeckStillCount) {
  TempDir dir;
  DeckRun r = run_deck(dir, {"/c"});
  EXPECT_EQ(r.outcome.err.find("zemb:"), std::string::npos);
  EXPECT_EQ(r.started, 2);  // tarvox.exe, then tarvo.exe when that returns (as the fake does)
}

TEST(CommandLine, ColourOnATerminalUnlessNoColorIsSetOrTheTerminalIsDumb) {
  struct Case {
    bool tty;
    const char* no_color;  // the variables' values, empty when not set
    const char* term;
    bool colour;
  };
  const Case cases[] = {
      {true, "", "xterm", true}, {true, "1", "xterm", false}, {true, "0", "", false},
      {true, "", "", true},      {true, "", "dumb", false},   {true, "", "dumber", true},
      {true, "", "Dumb", true},  {false, "", "xterm", false}, {false, "", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wants_color(c.tty, c.no_color, c.term), c.colour)
        << "tty " << c.tty << " NO_COLOR '" << c.no_color << "' TERM '" << c.term << "'";
  }
}

// The console keeps its text; standard error adds the name and the system's reason.
TEST(CommandLine, DeckThatCannotBeOpenedIsNamedWithTheReason) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("decks.dat"));
  const std::string too_long = dir.file(std::string(300, 'n') + ".dat");
  const std::pair<std::string, const char*> cases[] = {
      {dir.file("missing.dat"), "No such file or directory"},
      {dir.file("decks.dat"), "Is a directory"},
      {too_long, "File name too long"},
  };
  for (const auto& [deck, reason] : cases) {
    Outcome r = run_zemb({deck}, prompt_answered());
    EXPECT_TRUE(has(r.out, "\a\a   Input file [" + deck +
                               "] does not exist\n"
                               "** Please enter TEVRA FEA input file name:"))
        << r.out;
    EXPECT_EQ(r.err, "zemb: cannot open deck '" + deck + "': " + reason + "\n");
  }
}

TEST(CommandLine, ModelFileThatCannotBeOpenedIsNamedWithTheReason) {
  TempDir dir;
  const std::string deck = dir.write("m.dat", kDeck);
  std::filesystem::create_directories(dir.file("m.lst"));
  Outcome r = run_zemb({deck});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has(r.out, "** Opening output file [" + dir.file("m.lst") +
                             "] ...\n\a\a   Cannot open output file\n"))
      << r.out;
  EXPECT_EQ(r.err, "zemb: cannot open model file '" + dir.file("m.lst") + "': Is a directory\n");
}

#ifndef _WIN32
// Permission bits of a directory: POSIX only.
TEST(CommandLine, ModelFileInADirectoryThatMayNotBeWritten) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  TempDir dir;
  const std::string deck = dir.write("m.dat", kDeck);
  std::filesystem::permissions(
      dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  Outcome r = run_zemb({deck});
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has(r.out, "\a\a   Cannot open output file\n")) << r.out;
  EXPECT_EQ(r.err, "zemb: cannot open model file '" + dir.file("m.lst") + "': Permission denied\n");
}
#endif  // _WIN32

}  // namespace
}  // namespace zemb::test
