// zemb --check and zemb --echo: the deck read with the translation's own readers, every
// problem reported on standard output, nothing written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "input/forstuff.h"
#include "nodes/nodal_card.h"
#include "support/harness.h"
#include "support/truss.h"

namespace zemb::test {
namespace {

// Changes the first occurrence only. When from is not in the text, the expectation records it and
// replace, given npos as its position, throws std::out_of_range, which ends the test: a change to
// kTruss shows here and not as a puzzling mismatch of messages.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

// Bare names, of this one directory only. The tests compare them with the decks they wrote, so a
// model file left by a run shows as an extra name.
std::vector<std::string> files_in(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    names.push_back(e.path().filename().string());
  return names;
}

TEST(Check, FindsEveryMistakeOfTheDeckAndWritesNothing) {
  TempDir dir;
  // Each replacement is as long as what it replaces, so the fields behind it stay in their
  // columns: the x takes the place of one blank. In the nodal card 100.0x fills columns 22 to 27,
  // and the error points at the x, in 27.
  std::string text = replaced(kTruss, "100.0     0.0     0.0  0", "100.0x    0.0     0.0  0");
  text = replaced(text, "3.0E7", "3.0F7");
  text = replaced(text, "    2    2    3    1", "    2    2    9    1");
  const std::string deck = dir.write("truss.dat", text);
  Outcome r = run_zemb({"--check", deck});
  EXPECT_EQ(r.status, 1);
  // A bad number ends its card, not the check: the two later problems are still found.
  EXPECT_EQ(r.out,
            deck +
                ":4:27: error: Non-float value \"100.0x\": a real takes digits, a point and an "
                "exponent only\n"
                "    2  0 0 1 1 1 1   100.0x    0.0     0.0  0     0.0\n"
                "                          ^\n" +
                deck + ":7:14: warning: E: \"3.0F7\" read as 3.0; \"F7\" ignored\n" +
                "    1     3.0F7    6.5E-6       0.0       2.0     0.283\n"
                "             ^\n" +
                deck +
                ":13:15: warning: group 1, element 2: node 9 is not a node of the deck (NUMNP "
                "3)\n"
                "    2    2    9    1    70.0\n"
                "              ^\n" +
                deck + ": 1 error, 2 warnings\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(files_in(dir), std::vector<std::string>{"truss.dat"});
}

TEST(Check, CleanDeckPassesWithStatusZero) {
  TempDir dir;
  const std::string deck = dir.write("truss.dat", kTruss);
  Outcome r = run_zemb({"--check", deck});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, deck + ": 0 errors, 0 warnings\n");
  EXPECT_EQ(files_in(dir), std::vector<std::string>{"truss.dat"});
}

TEST(Check, EndOfTheDeckEndsTheCheck) {
  TempDir dir;
  const std::string deck = dir.write("cut.dat", "CUT\n    3    1    1    0  0 0\n    1  1 1\n");
  Outcome r = run_zemb({"--check", deck});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(deck + ":4: error: Premature End Of File: the deck ends where a card is "
                              "due\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(deck + ": 1 error, 0 warnings\n"), std::string::npos) << r.out;
}

TEST(Check, SaysWhichCardWasDueWhenANodalCardIsMissing) {
  TempDir dir;
  const std::string deck = dir.write(
      "short.dat", replaced(kTruss, "    3  1 1 1 1 1 1   100.0   100.0     0.0  0     0.0\n", ""));
  Outcome r = run_zemb({"--check", deck});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(
      r.out.find(deck + ":6:5: warning: Premature End Of Line: the nodal card of line 5 goes on "
                        "here; dz taken from line 6; line 5 holds 3 integers, as an element group "
                        "card does: is a nodal card missing (NUMNP 3)?\n"),
      std::string::npos)
      << r.out;
}

TEST(Check, MissingDeckIsAnError) {
  TempDir dir;
  Outcome r = run_zemb({"--check", dir.file("none.dat")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out.rfind(dir.file("none.dat") + ": error: cannot open the deck: ", 0), 0u) << r.out;
}

// The listing of a fixed-column card: the card over its ruler, then every field with its name,
// columns, text and value, then what is wrong with it.
TEST(Echo, FixedCardWithRulerFieldsAndWarning) {
  RunFixture fx("    1     3.0F7       0.0\n");
  // The reader is called directly, without a command line, so the test sets the mode itself and
  // mutes the console: what is left in the output is the listing alone.
  fx.run().diag.mode = DeckMode::kEcho;
  fx.run().con.mute();
  fx.call([](zemb::Run& run) {
    int32_t mat;
    float e, alpha;
    // The names go to the fields in order and have to be set before the read that lists them. I5
    // takes columns 1 to 5 and 2f10 two reals of ten columns, 6 to 15 and 16 to 25, which is why
    // the ruler is 25 columns long.
    name_fields(run, "mat E Alpha");
    for_fscanf(run, "I5 2f10", &mat, &e, &alpha);
  });
  const std::string deck = fx.run().deckname;
  EXPECT_EQ(fx.out(),
            "    1: fixed card \"I5 2f10\"\n"
            "      |    1     3.0F7       0.0\n"
            "      |----+----1----+----2----+\n"
            "        mat          1-5     \"    1\" = 1\n"
            "        E            6-15    \"     3.0F7\" = 3.0\n"
            "        Alpha        16-25   \"       0.0\" = 0.0\n" +
                deck + ":1:14: warning: E: \"3.0F7\" read as 3.0; \"F7\" ignored\n" +
                "    1     3.0F7       0.0\n"
                "             ^\n");
}

// The listing of a free-field record: each line as fetched and each value with its field name,
// a line the record runs on to marked as such.
TEST(Echo, FreeFieldRecordValueByValue) {
  // 1.5e.5 is one value: no digits follow its e, so it reads as 1.5, and the .5 behind the e is
  // passed over with it and not taken for dy. The comma in column 14 ends it, and dy begins in
  // column 15.
  RunFixture fx("    7  1.5e.5,.5\n  -2\n");
  fx.run().diag.mode = DeckMode::kEcho;
  fx.run().con.mute();
  fx.call([](zemb::Run& run) {
    // Set before the line is fetched, since the listing heads the line with the record's name and
    // takes the field names from it.
    run.diag.record = &kNodalRecord;
    for_newline(run);
    EXPECT_EQ(for_getlong(run), 7);
    EXPECT_EQ(for_getfloat(run), 1.5);
    EXPECT_EQ(for_getfloat(run), 0.5);
    EXPECT_EQ(for_getlong(run), -2);
  });
  const std::string deck = fx.run().deckname;
  EXPECT_EQ(fx.out(),
            "    1: nodal card\n"
            "      |    7  1.5e.5,.5\n"
            "        N            col 5   \"7\" = 7\n"
            "        dx           col 8   \"1.5e.5\" = 1.5\n"
            "        dy           col 15  \".5\" = 0.5\n"
            "    2: nodal card, continued\n"
            "      |  -2\n" +
                deck +
                ":2:3: warning: Premature End Of Line: the nodal card of line 1 goes on here; "
                "dz taken from line 2\n"
                "  -2\n"
                "  ^\n"
                "        dz           col 3   \"-2\" = -2\n");
}

TEST(Echo, LongRunsOfNodalCardsAreShortenedUnlessAllAreAsked) {
  TempDir dir;
  std::string text = "RUN\n    6    0    1    0  0 0\n";
  // A card has twelve values (1 + 6 + 3 + 2). The first gets two further zeros, because the first
  // nodal card is also read for the coordinate system, with fourteen values; without them that
  // read would run on to the next line.
  for (int n = 1; n <= 6; ++n)
    text += "    " + std::to_string(n) + "  1 1 1 1 1 1     0.0     0.0     0.0  0     0.0" +
            (n == 1 ? "  0  0" : "") + "\n";
  text += "\n       1.0\n\n";
  const std::string deck = dir.write("run.dat", text);
  Outcome some = run_zemb({"--echo", deck});
  EXPECT_EQ(some.status, 0) << some.out;
  EXPECT_NE(some.out.find("    5: nodal card\n"), std::string::npos) << some.out;
  EXPECT_EQ(some.out.find("    6: nodal card\n"), std::string::npos) << some.out;
  EXPECT_NE(some.out.find("     ... 3 more nodal cards not listed (--echo=all lists them)\n"),
            std::string::npos)
      << some.out;
  Outcome all = run_zemb({"--echo=all", deck});
  EXPECT_NE(all.out.find("    8: nodal card\n"), std::string::npos) << all.out;
  EXPECT_EQ(all.out.find("not listed"), std::string::npos);
  EXPECT_EQ(files_in(dir), std::vector<std::string>{"run.dat"});
}

// ---- the deck modes on the command line ----------------------------------------------------

struct ModeWordCase {
  const char* arg;
  const char* mode;  // "check", "echo", or "" for a translation
};

class ModeWords : public testing::TestWithParam<ModeWordCase> {};

// The whole word in any case, with "-" or "/", is the mode; anything else that begins with c
// is still /c, which chains after a translation.
TEST_P(ModeWords, MeanTheModeOnlyAsTheWholeWord) {
  const ModeWordCase& c = GetParam();
  TempDir dir;
  const std::string deck = dir.write("truss.dat", kTruss);
  // The fake exec only counts, so a case that means /c starts no other program, and the count
  // tells the two meanings apart: 2 after a translation, 0 in a deck mode.
  int started = 0;
  RunOptions o;
  o.tweak = [&started](Host& h) {
    h.exec = [&started](const std::string&, const std::vector<std::string>&) { ++started; };
  };
  Outcome r = run_zemb({c.arg, deck}, o);
  const std::string mode = c.mode;
  EXPECT_EQ(r.status, 0) << r.out;
  if (mode.empty()) {
    EXPECT_EQ(started, 2);  // tarvox.exe, then tarvo.exe
    EXPECT_TRUE(file_exists(dir.file("truss.lst")));
    return;
  }
  EXPECT_EQ(started, 0);
  EXPECT_EQ(files_in(dir), std::vector<std::string>{"truss.dat"});
  // The end and not the whole text is compared, because an echo puts its listing before the
  // summary.
  EXPECT_TRUE(r.out.ends_with(deck + ": 0 errors, 0 warnings\n")) << r.out;
  EXPECT_EQ(r.out.find("1: fixed card") != std::string::npos, mode == "echo") << r.out;
}

// The pairs lie near the border: -check is the mode, while -checks, one letter longer, and /ch,
// cut short, are /c. -Echo=All shows that the part after the equals sign is matched in any case
// too.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, ModeWords,
    testing::Values(ModeWordCase{"--check", "check"}, ModeWordCase{"-check", "check"},
                    ModeWordCase{"/check", "check"}, ModeWordCase{"-CHECK", "check"},
                    ModeWordCase{"/cHeCk", "check"}, ModeWordCase{"--echo", "echo"},
                    ModeWordCase{"-echo", "echo"}, ModeWordCase{"/ECHO", "echo"},
                    ModeWordCase{"-Echo=All", "echo"}, ModeWordCase{"-chk", ""},
                    ModeWordCase{"-checks", ""}, ModeWordCase{"/ch", ""}, ModeWordCase{"-c", ""}));

TEST(DeckModes, AnywhereOnTheCommandLine) {
  TempDir dir;
  const std::string deck = dir.write("truss.dat", kTruss);
  // One directory serves all three command lines, because a run in a deck mode leaves nothing
  // behind. /l and /s pass without a message, as they count in these modes.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {deck, "--check"}, {"/l", deck, "/check"}, {deck, "/s", "-echo"}}) {
    Outcome r = run_zemb(args);
    EXPECT_EQ(r.status, 0) << args[0];
    EXPECT_TRUE(r.out.ends_with(deck + ": 0 errors, 0 warnings\n")) << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(files_in(dir), std::vector<std::string>{"truss.dat"});
  }
}

// Each deck in turn, each with its own summary; the status is 1 when any deck has a problem,
// and a deck that cannot be opened does not stop the others.
TEST(DeckModes, SeveralDecksEachCheckedInTurn) {
  TempDir dir;
  const std::string good = dir.write("good.dat", kTruss);
  const std::string bad =
      dir.write("bad.dat", replaced(kTruss, "    2    2    3    1", "    2    2    9    1"));
  const std::string none = dir.file("none.dat");
  Outcome clean = run_zemb({"--check", good, good});
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.out, good + ": 0 errors, 0 warnings\n" + good + ": 0 errors, 0 warnings\n");

  // The deck with the problem comes first, so a count carried over to the next deck would show in
  // the summary of the last one.
  Outcome mixed = run_zemb({"--check", bad, none, good});
  EXPECT_EQ(mixed.status, 1);
  EXPECT_EQ(
      mixed.out,
      bad + ":13:15: warning: group 1, element 2: node 9 is not a node of the deck (NUMNP 3)\n" +
          "    2    2    9    1    70.0\n" + "              ^\n" + bad + ": 0 errors, 1 warning\n" +
          none + ": error: cannot open the deck: No such file or directory\n" + good +
          ": 0 errors, 0 warnings\n");
  Outcome listed = run_zemb({"--echo", good, bad});
  EXPECT_EQ(listed.status, 1);
  EXPECT_NE(listed.out.find(good + ": 0 errors, 0 warnings\n    1: fixed card"), std::string::npos)
      << listed.out;
  EXPECT_TRUE(listed.out.ends_with(bad + ": 0 errors, 1 warning\n")) << listed.out;
  EXPECT_EQ(files_in(dir), (std::vector<std::string>{"bad.dat", "good.dat"}));
}

// /l and /s decide the record width that the check holds the deck to, as in a translation.
TEST(DeckModes, RecordWidthSwitchesCount) {
  TempDir dir;
  // 32768 fills the five columns of the node count, and no nodal card follows. The short format
  // refuses the count; under /l it passes, and the check goes on to find the cards missing.
  const std::string deck = dir.write("many.dat", "MANY\n32768    0    1    0  0 0\n");
  const std::string limit = "Number of nodes 32768 inconsistent with short file format";
  // Of /l and /s the later one counts: with both given, the short limit applies.
  Outcome shorter = run_zemb({"--check", "/l", "/s", deck});
  EXPECT_NE(shorter.out.find(limit), std::string::npos) << shorter.out;
  Outcome longer = run_zemb({"/l", "--check", deck});
  EXPECT_EQ(longer.out.find(limit), std::string::npos) << longer.out;
  EXPECT_EQ(longer.status, 1);  // the nodal cards are missing
}

TEST(DeckModes, SwitchesOfATranslationAreNamedAsIgnored) {
  TempDir dir;
  const std::string deck = dir.write("truss.dat", kTruss);
  // --output takes m.lst with it even though it is ignored. Left on its own, m.lst would count as
  // a second deck, which does not exist, and the status would be 1.
  Outcome r = run_zemb({"/c", "--check", deck, "--output", "m.lst"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "zemb: '/c' ignored: --check writes no model file\n"
            "zemb: '--output' ignored: --check writes no model file\n");
  EXPECT_EQ(files_in(dir), std::vector<std::string>{"truss.dat"});
}

TEST(DeckModes, CommandLinesThatCannotRun) {
  TempDir dir;
  const std::string deck = dir.write("truss.dat", kTruss);
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--check"}, "zemb: --check needs a deck (zemb --help tells how)\n"},
      {{"/l", "-echo"}, "zemb: --echo needs a deck (zemb --help tells how)\n"},
      {{"--check", "--echo", deck},
       "zemb: --check and --echo are two modes: give one of them (zemb --help tells how)\n"},
  };
  // The command line is refused before anything reaches standard output. The message names the
  // mode as --echo even where -echo was typed.
  for (const auto& [args, err] : cases) {
    Outcome r = run_zemb(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, err);
  }
}

TEST(DeckModes, TheUsageListsThem) {
  const std::string usage = run_zemb({"--help"}).out;
  for (const char* part : {"zemb --check [/l | /s] deck...", "zemb --echo[=all] [/l | /s] deck...",
                           "--check (-check, /check)", "--echo (-echo, /echo)", "--echo=all",
                           "--output MODEL", "--     the arguments after it are decks"})
    EXPECT_NE(usage.find(part), std::string::npos) << part;
}

}  // namespace
}  // namespace zemb::test
