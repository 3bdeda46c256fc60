// Whole runs on small decks: the title and master control card, the main header in both
// widths, the output name, the prompt, and the exit statuses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/console_text.h"
#include "support/expect.h"
#include "support/harness.h"
#include "support/model_records.h"

namespace zemb::test {
namespace {

// A deck without nodes or groups: the line after the master card is read for the coordinate
// system and then serves as the load section's end card; then the factor cards and the
// reference point.
std::string empty_model_deck(const std::string& title, const std::string& master,
                             int factor_cards = 1) {
  std::string deck = title + "\n" + master + "\n" + "0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
  // One empty line stands for one factor card, and callers keep the number equal to LL on the
  // master card: 1 for kMaster0, 2 for the deck with LL 2. The empty line added after the loop is
  // the reference point.
  for (int k = 0; k < factor_cards; ++k) deck += "\n";
  return deck + "\n";
}

// What the phases after the header print for a deck without nodes, groups or loads.
std::string empty_model_phases() {
  // The order of the three pieces matters, since callers compare the whole console output with ==.
  // They put this text between the line that names the output file and console::end.
  return console::few_nodes() + console::groups_start() + console::loads();
}

// The card is 25 columns long: NUMNP, NELTYP, LL and NF take five columns each, and NDYN ends in
// column 25. LL is 1 and the rest are 0. The card stops before GRAV, so the run shows the default
// 386.4. Tests that need a later field append to this string.
const char kMaster0[] = "    0    0    1    0  0 0";

// Runs without an option and with a fixed-format master card, which gives the short record form.
// The console text and the model file are both compared in full, so an extra line or byte fails
// the test.
TEST(Header, ShortFileFromFixedFormatDeck) {
  TempDir dir;
  std::string deck = dir.write("beam.dat", empty_model_deck("CANTILEVER TEST", kMaster0));
  Outcome r = run_zemb({deck});
  std::string model = dir.file("beam.lst");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, zemb_banner() + console::summary(0, 0, 1, 0, 0, "  386.40000") +
                       "** Opening output file [" + model + "] ...\n" + empty_model_phases() +
                       console::end(model));
  ExpectedFile f;
  MainHeader h;
  // The title has 15 characters and its NUL makes txtlen 16. In the short form lchoff is 64 plus
  // that length, here 80.
  h.txtlen = 16, h.nlcase = 1, h.ll = 1, h.dview = 5, h.lchoff = 64 + 16;
  put_main_header(f, false, h);
  f.record("title").text("text", std::string("CANTILEVER TEST") + '\0');
  put_empty_loads(f, false);
  EXPECT_TRUE(SameModel(f, read_file(model)));
}

// Gives most fields a value of their own, so that a field read from the wrong columns or stored in
// the wrong place shows up. LL is 2, so the deck needs two factor cards and the model two empty
// load cases.
TEST(Header, LongFileAndEveryMasterCardField) {
  TempDir dir;
  // NUMNP 0, NELTYP 0, LL 2, NF 3, IGEO 1, NDYN 5, MODEX, NAD 9 (not carried), KEQB 77,
  // N10S, then IDEF 1, IGST 1, IEST 0, IWT 2, MINB -1, IPLT, NSRC, GRAV 32.2.
  std::string master =
      "    0    0    2    3  1 5    4    9   77    8  110    2   -1    6    7      32.2";
  std::string deck = dir.write("frame.dat", empty_model_deck(std::string(80, 'T'), master, 2));
  Outcome r = run_zemb({"/Long", deck});
  std::string model = dir.file("frame.lst");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, zemb_banner() + console::summary(0, 0, 2, 3, 5, "   32.20000") +
                       "** Opening output file [" + model + "] ...\n" + empty_model_phases() +
                       console::end(model));
  ExpectedFile f;
  MainHeader h;
  // Of the 80 characters in the title, 72 are kept, and the NUL makes txtlen 73. The long form
  // counts lchoff from 84 instead of 64, so it is 84 + 73 = 157 here.
  h.txtlen = 73, h.nlcase = 2, h.ll = 2, h.nfreq = 3, h.ndyn = 5, h.keqb = 77;
  // The flags add up to 77, by chance the same number as keqb, so a mix-up of those two would not
  // be noticed here. Flag 128 is absent, as MINB is -1 rather than 0.
  h.flags = 1 | 4 | 8 | 64, h.grav = 32.2f, h.dview = 5, h.lchoff = 84 + 73;
  put_main_header(f, true, h);
  f.record("title").text("text", std::string(72, 'T') + '\0');
  put_empty_loads(f, true, 2);
  EXPECT_TRUE(SameModel(f, read_file(model)));
}

// The option asks for short records, but the comma in "0,0,1" outweighs it: the expected header
// and loads are in the long form, and the run still ends with status 0.
TEST(Header, CommaInMasterCardMeansFreeFormatAndLongRecords) {
  TempDir dir;
  std::string deck = dir.write("free.dat", empty_model_deck("   ", "0,0,1"));
  Outcome r = run_zemb({"/s", deck});
  EXPECT_EQ(r.status, 0) << r.out;
  ExpectedFile f;
  MainHeader h;
  // The title of three blanks shrinks to one blank and a NUL, so txtlen is 2 and lchoff is 84 + 2
  // = 86.
  h.txtlen = 2, h.nlcase = 1, h.ll = 1, h.dview = 5, h.lchoff = 84 + 2;
  put_main_header(f, true, h);
  f.record("title").text("text", std::string(" ") + '\0');  // the first character stays
  put_empty_loads(f, true);
  EXPECT_TRUE(SameModel(f, read_file(dir.file("free.lst"))));
}

// The values behind the "x" are there to be noticed if reading went on. A 10 taken as NDYN would
// change the summary and would also turn the extension into .ltt, so finding f.lst confirms that
// NDYN stayed 0.
TEST(Header, FreeFormatFieldsStopAtTheFirstThatIsNotANumber) {
  TempDir dir;
  // NF is not a number: it and every later field stay 0 (so NDYN 0, MINB 0 sets flag 128).
  std::string deck = dir.write("f.dat", empty_model_deck("", "0, 0, 1, x, 1, 10"));
  Outcome r = run_zemb({deck});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(console::summary(0, 0, 1, 0, 0, "  386.40000")), std::string::npos) << r.out;
  EXPECT_TRUE(file_exists(dir.file("f.lst")));
}

// A blank, a negative and a tiny positive value are each replaced by 386.4, while 32.2 is kept.
// Both places that carry the number are checked, the console summary and the header of the model
// file.
TEST(Header, GravityDefault) {
  struct Case {
    const char* field;
    const char* shown;
    float stored;
  };
  const Case cases[] = {{"          ", "  386.40000", 386.4f},
                        {"     1e-10", "  386.40000", 386.4f},
                        {"      -5.0", "  386.40000", 386.4f},
                        {"      32.2", "   32.20000", 32.2f}};
  for (const Case& c : cases) {
    TempDir dir;
    // The 25 columns of kMaster0 and 45 blanks make 70, which puts the ten-character field into
    // columns 71 to 80, where GRAV is read. A field of another width would be cut or shifted.
    std::string master = std::string(kMaster0) + std::string(45, ' ') + c.field;
    std::string deck = dir.write("g.dat", empty_model_deck("G", master));
    Outcome r = run_zemb({deck});
    EXPECT_NE(r.out.find(std::string("(GRAV)    = ") + c.shown + "\n"), std::string::npos)
        << c.field << "\n"
        << r.out;
    std::string model = read_file(dir.file("g.lst"));
    // The value takes bytes 34 to 37 of a short file, so the file needs at least 38 bytes. The
    // assertion ends the test before the copy could read past the end of the string.
    ASSERT_GE(model.size(), 38u);
    float grav;
    // Offset 34 is not a multiple of four, so the bytes are copied out instead of being read
    // through a float pointer.
    std::memcpy(&grav, model.data() + 34, 4);
    EXPECT_EQ(grav, c.stored) << c.field;
  }
}

// A short file holds node counts up to 32767, the largest signed 16-bit number. One more ends the
// run before the output file is opened, so no big.lst may exist afterwards.
TEST(Header, NodeCountLimitOfShortFiles) {
  TempDir dir;
  std::string title = "LIMIT\n";
  // The position in the abort message is the offset just behind this card: 6 bytes of title and 26
  // of master card, each with its line feed, make 32.
  std::string master = "32768    0    1    0  0 0\n";
  std::string deck = dir.write("big.dat", title + master);
  Outcome r = run_zemb({deck});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, zemb_banner() +
                       "\nNumber of nodes 32768 inconsistent with short file format\n\n"
                       "\n!!!!!!!!!!!!!!!!!!!!!!!!!!!!\nProgram aborted due to error\n"
                       "!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n\a\a"
                       "at position " +
                       std::to_string(title.size() + master.size()) +
                       " in input file\n"
                       "** Total elapsed time =     0.0000 minutes\n"
                       "\nStop - Program terminated.\n");
  EXPECT_FALSE(file_exists(dir.file("big.lst")));

  // 32767 passes the check, and so does 32768 in a long file (the nodal cards are missing, so
  // these runs end later, in the nodal phase).
  for (auto [numnp, args] :
       {std::pair<std::string, std::vector<std::string>>{"32767", {}}, {"32768", {"-l"}}}) {
    // Both counts are five digits long and fill columns 1 to 5, so the rest of the card keeps its
    // columns.
    std::string d = dir.write("n.dat", title + numnp + "    0    1    0  0 0\n");
    // The structured binding copies the pair, so args can be extended here although the elements
    // of the list are const. The deck goes behind the option.
    args.push_back(d);
    Outcome ok = run_zemb(args);
    EXPECT_EQ(ok.out.find("inconsistent"), std::string::npos) << ok.out;
    EXPECT_NE(ok.out.find("** Opening output file"), std::string::npos) << ok.out;
  }
}

// A negative group count would go into the model as it stands, where every reader takes the
// file for damaged: the run ends at the master card, as for too many nodes, in either form.
// A negative NELTYP goes into the header as it stands and no group is read: the translation
// goes on as its console says, and standard error names the slip.
TEST(Header, NegativeGroupCountIsNamed) {
  struct Case {
    std::string master, shown, caret;
  };
  for (const Case& c :
       {Case{"    0   -1    1    0  0 0", "-1", "     ^"}, Case{"0,-32769,1", "-32769", "  ^"},
        Case{" 0 ,, -2147483648,1,0,0,0", "-2147483648", "      ^"}}) {
    TempDir dir;
    std::string text = empty_model_deck("GROUPS", c.master);
    std::string deck = dir.write("neg.dat", text);
    Outcome r = run_zemb({deck});
    EXPECT_EQ(r.status, 0) << c.master;
    std::string shown = c.shown;
    if (shown.size() < 5) shown.insert(0, 5 - shown.size(), ' ');
    EXPECT_NE(r.out.find("   Number of element types (NELTYP) = " + shown + "\n"),
              std::string::npos)
        << c.master;
    // First, before what the load section of this bare deck has to say.
    const std::string named = deck + ":2:" + std::to_string(c.caret.size()) +
                              ": warning: Number of element types (NELTYP) " + c.shown +
                              " is negative: no element group is read\n" + c.master + "\n" +
                              c.caret + "\n";
    EXPECT_EQ(r.err.substr(0, named.size()), named) << c.master;
    EXPECT_TRUE(file_exists(dir.file("neg.lst"))) << c.master;
  }
}

// Makes the temporary directory the working directory, so that tests can give relative names and
// see them come back unchanged in the messages. The working directory belongs to the whole
// process, hence the old one is kept and restored.
class InDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  // This runs before the members are destroyed, so the process has left the directory by the time
  // dir_ goes away.
  void TearDown() override { std::filesystem::current_path(old_); }
  TempDir dir_;
  std::filesystem::path old_;
};

// The name is cut at the first dot of its last component, so deck.a.b gives deck.let, while the
// dot in sub.dir/deck is left alone. NDYN picks the extension: 0, 1 and 2 give .lst, 10 and 11
// .ltt, 40 and 41 .let. The expected names differ from one another, so a file left by an earlier
// case cannot satisfy a later one.
TEST_F(InDirectory, OutputNameCutsOnlyTheFileName) {
  struct Case {
    const char* input;
    int ndyn;
    const char* model;
  };
  std::filesystem::create_directories("sub.dir");
  std::filesystem::create_directories("m");
  const Case cases[] = {{"deck.dat", 10, "deck.ltt"},   {"deck", 0, "deck.lst"},
                        {"deck.a.b", 41, "deck.let"},   {"deck2.x", 40, "deck2.let"},
                        {"deck3.dat", 11, "deck3.ltt"}, {"sub.dir/deck", 0, "sub.dir/deck.lst"},
                        {"./deck4", 1, "./deck4.lst"},  {"m/../deck5.dat", 2, "m/../deck5.lst"}};
  for (const Case& c : cases) {
    char master[64];
    // The width of two keeps NDYN in columns 24 and 25 for one digit as well as for two.
    std::snprintf(master, sizeof master, "    0    0    1    0  0%2d", c.ndyn);
    int factors = 1;
    std::string deck = empty_model_deck("N", master, factors);
    if (c.ndyn == 1) deck += "\n";  // the modal card
    dir_.write(c.input, deck);
    Outcome r = run_zemb({c.input});
    EXPECT_NE(r.out.find(std::string("** Opening output file [") + c.model + "] ...\n"),
              std::string::npos)
        << c.input << "\n"
        << r.out;
    EXPECT_TRUE(file_exists(c.model)) << c.input;
  }
}

TEST_F(InDirectory, ModelFileNeverOverwritesTheDeck) {
  std::string deck = empty_model_deck("SELF", kMaster0);
  dir_.write("self.lst", deck);
  Outcome r = run_zemb({"self.lst"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("** Opening output file [self.lst] ...\n"
                       "\a\a   Output file would overwrite the input file\n"
                       "\n!!!!"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.err, "zemb: model file 'self.lst' is the deck itself; nothing written\n");
  EXPECT_EQ(read_file("self.lst"), deck);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                          std::filesystem::directory_iterator{}),
            1);  // the deck alone: no model file, no temporary file left behind
}

// Covers the three answers to the prompt: a name, which is asked for again while the file is
// missing; an empty line, which quits with status 0; and the end of the input, which aborts with
// status 1.
TEST_F(InDirectory, PromptForTheDeck) {
  dir_.write("p.dat", empty_model_deck("P", kMaster0));
  const std::string prompt = "** Please enter TEVRA FEA input file name: ([CR] to quit) >> ";
  RunOptions typed;
  typed.console_lines = {"missing.dat", "p.dat"};
  Outcome r = run_zemb({}, typed);
  EXPECT_EQ(r.status, 0);
  const std::string asked_twice =
      zemb_banner() + prompt + "\a\a   Input file [missing.dat] does not exist\n" + prompt;
  // Just the start of the output is compared, because the normal report of the run on p.dat
  // follows it.
  EXPECT_EQ(r.out.substr(0, asked_twice.size()), asked_twice);
  EXPECT_TRUE(file_exists("p.lst"));

  RunOptions empty;
  empty.console_lines = {""};
  Outcome e = run_zemb({}, empty);
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(e.out, zemb_banner() + prompt + "\nStop - Program terminated.\n");

  Outcome closed = run_zemb({});  // no line at all: a script whose deck is missing
  EXPECT_EQ(closed.status, 1);
  EXPECT_EQ(closed.out, zemb_banner() + prompt +
                            "\n!!!!!!!!!!!!!!!!!!!!!!!!!!!!\nProgram aborted due to error\n"
                            "!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n\a\a"
                            "\nStop - Program terminated.\n");
}

}  // namespace
}  // namespace zemb::test

namespace zemb::test {
namespace {

// Each path component stays below the usual limit of 255 bytes, yet the whole path is longer than
// 350. The directory name has a dot too, which must not be taken for the start of the extension.
TEST(Header, FileNamesOfAnyLength) {
  TempDir dir;
  std::string sub = dir.file(std::string(200, 'd') + ".v2");
  std::filesystem::create_directories(sub);
  std::string deck = sub + "/" + std::string(150, 'n') + ".dat";
  {
    // The inner block closes the stream, so the deck is completely written before the run opens
    // it.
    std::ofstream out(deck);
    out << "LONG NAME\n    0    0    1    0  0 0\n0 0 0 0 0 0 0 0 0 0 0 0 0 0\n\n\n";
  }
  Outcome r = run_zemb({deck});
  std::string model = sub + "/" + std::string(150, 'n') + ".lst";
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("** Output file name   = " + model + "\n"), std::string::npos);
  EXPECT_TRUE(file_exists(model));
}

}  // namespace
}  // namespace zemb::test
