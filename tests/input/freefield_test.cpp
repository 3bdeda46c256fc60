// The free-field readers: values separated by anything that cannot start a number, records
// running on across lines, and the faults that end a run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "input/forstuff.h"
#include "support/harness.h"

namespace zemb::test {
namespace {

// A run with nothing but an open deck, for calling the readers directly.
class DeckRun {
 public:
  // The callbacks are filled in before the Run is built from host_, and the deck is opened last,
  // so a test can call for_newline at once. write_out captures this, so the object must stay where
  // it was built.
  explicit DeckRun(const std::string& deck) {
    host_.write_out = [this](std::string_view s) { out_.append(s); };
    host_.write_err = [](std::string_view) {};
    // A fixed clock keeps the time of day out of the results.
    host_.now = [] { return int64_t{1000}; };
    host_.alloc = [](size_t n) { return std::malloc(n); };
    host_.release = [](void* p) { std::free(p); };
    run_ = std::make_unique<Run>(host_);
    EXPECT_TRUE(run_->fpin.open(dir_.write("deck.dat", deck)));
  }
  Run& run() { return *run_; }
  // Flushes first, so that text still held by the console is in out_ before it is copied.
  std::string console() {
    run_->con.flush();
    return out_;
  }

 private:
  // Members are destroyed in reverse order: run_ goes first, while the host callbacks, the output
  // string and the directory with the open deck still exist.
  TempDir dir_;
  Host host_;
  std::string out_;
  std::unique_ptr<Run> run_;
};

std::string end_of_line_warning(int line) {
  return "\a** Warning, input line #" + std::to_string(line) + ": Premature End Of Line\n";
}

// Given once per run as well: "1-2-3" touches twice but prints one warning.
std::string run_together_warning(int line) {
  return "\a** Warning, input line #" + std::to_string(line) + ": Float Run-together\n";
}

// What an input error prints, through the abort report of a run without a start time.
std::string input_error(int line, const std::string& text, int64_t position) {
  // position is the file offset after the whole line was read, not the place of the bad character.
  // "12.5\n" gives 5, and "1\n2-3\n" gives 2 + 4 = 6.
  return " ### Input error at line #" + std::to_string(line) + ": " + text +
         "\n     Use \"free format\" input if possible\n"
         "\n!!!!!!!!!!!!!!!!!!!!!!!!!!!!\nProgram aborted due to error\n"
         "!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n\a\a"
         "at position " +
         std::to_string(position) + " in input file\n\nStop - Program terminated.\n";
}

struct ReaderCase {
  const char* name;
  std::string deck;
  // One letter per read after the first for_newline: L for_getlong, F for_getfloat.
  std::string reads;
  // A double holds both 32-bit integers and single-precision reals exactly. A read that ends the
  // run adds nothing, so such a case lists fewer values than reads.
  std::vector<double> values;  // what the reads return, in order (reals as f32 values)
  std::string console;
  int status = -1;  // exit status when the run ends, -1 when it goes on
};

std::vector<ReaderCase> reader_cases() {
  return {
      {"comma separated", "12,13\n", "LL", {12, 13}, ""},
      {"record continues once warned", "12\n13\n14\n", "LLL", {12, 13, 14}, end_of_line_warning(1)},
      {"letters and equals skipped", "N=12\n", "L", {12}, ""},
      {"tab and high bytes end a token",
       "7\t8\xe9"
       "9\n",
       "LLL",
       {7, 8, 9},
       ""},
      {"NUL byte ends the line",
       std::string("1\0 2\n3\n", 7),
       "LL",
       {1, 3},
       end_of_line_warning(1)},
      {"explicit plus", "+7\n", "L", {7}, ""},
      {"kept modulo 2^32", "4294967301 -4294967297\n", "LL", {5, -1}, ""},
      {"lone minus reads zero", "- 7\n", "LL", {0, 7}, ""},
      {"blank lines are passed over", "1\n\n  ,\n2\n", "LL", {1, 2}, end_of_line_warning(1)},
      {"decimal point in an integer", "12.5\n", "L", {}, input_error(1, "Non-long value", 5), 1},
      {"second sign in an integer",
       "1\n2-3\n",
       "LL",
       {1},
       end_of_line_warning(1) + input_error(2, "Non-long value", 6),
       1},
      {"letter after an integer", "12a\n", "L", {}, input_error(1, "Non-long value", 4), 1},
      {"reals touching at a sign", "1.5-2.3\n", "FF", {1.5f, -2.3f}, run_together_warning(1)},
      {"sign without exponent letter", "1.5-3\n", "FF", {1.5f, -3.0f}, run_together_warning(1)},
      {"run-together warned once", "1-2-3\n", "FFF", {1, -2, -3}, run_together_warning(1)},
      {"both warnings once each",
       "1.5-2\n3\n4-5\n6\n7\n",
       "FFFFFFF",
       {1.5f, -2, 3, 4, -5, 6, 7},
       run_together_warning(1) + end_of_line_warning(1)},
      {"exponent letters", "1.5E-3 1.5d-3 2.5D3 1e2\n", "FFFF", {0.0015f, 0.0015f, 2500, 100}, ""},
      {"sign after exponent letter belongs to it", "1.5E3-2 7\n", "FF", {1500, 7}, ""},
      {"second point consumed silently", "1.2.3 4\n", "FF", {1.2f, 4}, ""},
      // An exponent letter without digits keeps the value of the digits before it; the token
      // runs on to its separator, whatever digits, points and letters come first, and a second
      // sign after the exponent's starts the next number.
      {"exponent letter then a blank", "1.5e 5\n", "FF", {1.5f, 5}, ""},
      {"exponent letter and sign then a blank", "1.5e+ 5\n", "FF", {1.5f, 5}, ""},
      {"exponent letter then a point", "1.5e.5 7\n", "FF", {1.5f, 7}, ""},
      {"point, letter, point", "10.D. 4\n", "FF", {10, 4}, ""},
      {"exponent letter, sign, sign", "1e-+5\n", "FF", {1, 5}, run_together_warning(1)},
      {"exponent letter and sign then a point", "1.5D-.25 7\n", "FF", {1.5f, 7}, ""},
      {"exponent with digits keeps its second letter", "1.5e3e5 7\n", "FF", {1500, 7}, ""},
      // Held in single precision: beyond it, an infinity (with a warning on standard error only).
      {"beyond single precision",
       "1e39 -1e39 3.4e38\n",
       "FFF",
       {HUGE_VALF, -HUGE_VALF, 3.4e38f},
       ""},
      {"signed point forms", "+.5 -5. -.25e1\n", "FFF", {0.5f, -5, -2.5f}, ""},
      {"leading point and skipped letter", ".5 E5\n", "FF", {0.5f, 5}, ""},
      {"rounded to single precision", "0.1 16777217\n", "FF", {0.1f, 16777216.0f}, ""},
      {"letter in a real", "1.5x\n", "F", {}, input_error(1, "Non-float value", 5), 1},
      {"end of file inside a record",
       "1\n",
       "LL",
       {1},
       end_of_line_warning(1) + input_error(1, "Premature End Of File", 2),
       1},
      {"last line without line feed",
       "1\n2",
       "LL",
       {1},
       end_of_line_warning(1) + input_error(1, "Premature End Of File", 3),
       1},
  };
}

void PrintTo(const ReaderCase& c, std::ostream* os) {
  *os << c.name;
}

class FreeFieldReaders : public testing::TestWithParam<ReaderCase> {};

// status stays -1 unless a reader throws RunEnd, which is how the table marks a run that goes on.
// Values read before the throw remain in got and are still checked.
TEST_P(FreeFieldReaders, ReadValuesAndReportFaults) {
  const ReaderCase& c = GetParam();
  DeckRun deck(c.deck);
  std::vector<double> got;
  int status = -1;
  try {
    for_newline(deck.run());
    for (char r : c.reads)
      got.push_back(r == 'L' ? for_getlong(deck.run()) : for_getfloat(deck.run()));
  } catch (const RunEnd& end) {
    status = end.status;
  }
  EXPECT_EQ(status, c.status);
  // Fatal, because the loop below indexes c.values by the size of got.
  ASSERT_EQ(got.size(), c.values.size());
  // Exact equality is meant: the expected reals are written as float constants, so a result not
  // rounded to single precision, such as 0.1 as a double, would fail.
  for (size_t k = 0; k < got.size(); ++k) EXPECT_EQ(got[k], c.values[k]) << "value #" << k + 1;
  EXPECT_EQ(deck.console(), c.console);
}

INSTANTIATE_TEST_SUITE_P(Table, FreeFieldReaders, testing::ValuesIn(reader_cases()),
                         [](const testing::TestParamInfo<ReaderCase>& info) {
                           std::string n = info.param.name;
                           // Test names allow only letters, digits and underscores, so "kept
                           // modulo 2^32" becomes kept_modulo_2_32. Two case names that differ
                           // only in punctuation would collide. The cast is needed because isalnum
                           // is undefined for negative char values.
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// A comma between two digits separates two values; where it is the only one of its word
// ("100,5" among values separated by blanks) it may have been meant as a decimal point. A record
// that then leaves values on its line, or fails on a later field, says so on standard error.
struct CommaCase {
  const char* name;
  std::string deck;
  // N for_newline, L for_getlong, F for_getfloat, A a fixed card ("A80").
  std::string reads;
  std::vector<std::string> diagnostics;  // after the deck's name, the message lines only
};

void PrintTo(const CommaCase& c, std::ostream* os) {
  *os << c.name;
}

class DecimalComma : public testing::TestWithParam<CommaCase> {};

TEST_P(DecimalComma, IsNamedWhenTheRecordDoesNotAddUp) {
  const CommaCase& c = GetParam();
  RunFixture fx(c.deck);
  fx.call([&](zemb::Run& run) {
    char text[81];
    for (char r : c.reads) {
      if (r == 'N') for_newline(run);
      if (r == 'L') for_getlong(run);
      if (r == 'F') for_getfloat(run);
      if (r == 'A') for_fscanf(run, "A80", text);
    }
  });
  std::vector<std::string> got;
  const std::string& deck = fx.run().deckname;
  std::istringstream err(fx.err());
  for (std::string line; std::getline(err, line);)
    if (line.rfind(deck, 0) == 0) got.push_back(line.substr(deck.size()));
  EXPECT_EQ(got, c.diagnostics) << fx.err();
}

const char* const kMayBePoint =
    "a comma here separates values (\"100,5\" is read as two) and may have been meant as a "
    "decimal point: the card holds ";

INSTANTIATE_TEST_SUITE_P(
    Table, DecimalComma,
    testing::Values(
        CommaCase{"values_left_on_the_line",
                  "1 2 100,5 3\n4\n",
                  "NLLFFNL",
                  {std::string(":1:8: warning: ") + kMayBePoint + "1 value more than its fields"}},
        CommaCase{"values_left_before_a_fixed_card",
                  "1 100,5 3.5 7\nTEXT\n",
                  "NLFFA",
                  {std::string(":1:6: warning: ") + kMayBePoint + "2 values more than its fields"}},
        CommaCase{
            "a_later_field_fails",
            "1 100,5 2.5\n",
            "NLFLL",
            {":1:10: error: Non-long value \"2.5\": an integer field takes an optional sign and "
             "digits only; the comma at column 6 separates values (\"100,5\" is read as two) "
             "and may have been meant as a decimal point"}},
        CommaCase{"the_values_add_up", "1 100,5\n2\n", "NLFFNL", {}},
        CommaCase{"commas_separate_the_card", "1,2,3,4\n5\n", "NLLLNL", {}},
        CommaCase{"comma_after_a_value", "1 100, 5 3\n4\n", "NLFFNL", {}},
        CommaCase{"line_only_skipped", "1 100,5 3\n4\n", "NNL", {}}),
    [](const testing::TestParamInfo<CommaCase>& info) { return std::string(info.param.name); });

// Sets the two ways of leaving a line against each other: for_newline drops what is left of it,
// while a read that finds nothing more goes on to the next line by itself.
TEST(FreeFieldReaders, CountLinesAndStartEachRecordOnANewLine) {
  DeckRun deck("1 2 3\n4 5\n6\n");
  zemb::Run& run = deck.run();
  try {
    for_newline(run);
    EXPECT_EQ(for_getlong(run), 1);
    for_newline(run);  // the rest of the first line is dropped
    EXPECT_EQ(for_getlong(run), 4);
    EXPECT_EQ(for_getlong(run), 5);
    EXPECT_EQ(run.inpln, 2);
    EXPECT_EQ(for_getlong(run), 6);
    EXPECT_EQ(run.inpln, 3);
  } catch (const RunEnd&) {
    // Non-fatal, so the console text is still compared and can show why the run ended.
    ADD_FAILURE() << "run ended";
  }
  EXPECT_EQ(deck.console(), end_of_line_warning(2));
}

// Runs the whole program on a deck file instead of calling the readers, to show that the fault
// comes out as the exit status and on the console.
TEST(FreeFieldReaders, PrematureEndOfFileEndsTheProgramWithStatusOne) {
  TempDir dir;
  // NUMNP 2 but only one nodal card.
  std::string deck = dir.write("short.dat", "T\n    2    0    1\n1 0 0 0 0 0 0 1. 2. 3. 0 5.\n");
  Outcome o = run_zemb({deck});
  EXPECT_EQ(o.status, 1);
  // The line named is 3, the last one that could be read, not the missing fourth.
  const std::string message =
      " ### Input error at line #3: Premature End Of File\n"
      "     Use \"free format\" input if possible\n";
  // Searched for within the output, as the program prints other text around it.
  EXPECT_NE(o.out.find(message), std::string::npos) << o.out;
}

}  // namespace
}  // namespace zemb::test
