// Command lines as scripts and shells type them, through the real executable: what each ends
// with (status), what it leaves in the directory, and what it says on standard error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "support/child.h"
#include "support/harness.h"
#include "support/truss.h"

namespace zemb::test {
namespace {

// Where the program's standard input comes from.
enum class Input {
  kNone,  // /dev/null, as the harness gives it
  kPipe,  // text through a pipe, as `printf ... | zemb` gives it
  kFile,  // text in a file, as `zemb < file` gives it
  kFd63,  // /dev/null as standard input, text through a pipe on descriptor 63, as bash's
          // process substitution <(...) gives it
};

struct CommandLineCase {
  // Printed when a case fails, and also compared by the test itself to pick the two cases that
  // need a file named -l: reword it in both places.
  const char* what;
  std::vector<std::string> args;
  Input input;
  std::string text;  // what the input holds; "@deck" stands for the deck's text
  int status;
  std::vector<std::string> files;  // the directory afterwards, sorted; deck.dat is there first
  std::string err;                 // standard error, whole
  std::string model;               // a file left that must hold the deck's model; "" for none
  std::string out_has = {};        // a piece of the console text
};

void PrintTo(const CommandLineCase& c, std::ostream* os) {
  *os << c.what;
}

// Writes the text into the pipe from a process of its own, so that a program that never
// reads its input does not hold the run up; the pipe's read end becomes descriptor fd.
void feed_through_pipe(const std::string& text, int fd) {
  // The calling process keeps the read end and the new one writes. Each closes the end it does not
  // use: the reader sees the end of the text only when no write end is open any more.
  int p[2];
  if (::pipe(p) != 0) ::_exit(125);
  if (::fork() == 0) {
    ::close(p[0]);
    // The writer may outlive the program. Were it to keep the standard output and error it
    // inherited, a parent that reads those to their end would wait for the writer too.
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    for (size_t at = 0; at < text.size();) {
      // A write may take only a part of the text, so the loop goes on from what was taken. Once
      // nobody holds the read end, the write fails or SIGPIPE ends the process; both just end the
      // feeder. An empty text writes nothing and gives an end of input at once.
      ssize_t n = ::write(p[1], text.data() + at, text.size() - at);
      if (n <= 0) ::_exit(0);
      at += static_cast<size_t>(n);
    }
    ::_exit(0);
  }
  ::close(p[1]);
  // pipe() may hand out the wanted number itself. dup2 would then change nothing, and the close
  // after it would take the input away.
  if (p[0] != fd) {
    ::dup2(p[0], fd);
    ::close(p[0]);
  }
}

// The functions returned change the descriptors of the process that runs them, so they belong in
// the child and not in the test. They hold the text by value and do not depend on the caller's
// string. An empty function leaves the input as the harness gives it.
std::function<void()> input_of(Input input, const std::string& text) {
  switch (input) {
    case Input::kNone:
      return {};
    case Input::kPipe:
      return [text] { feed_through_pipe(text, 0); };
    case Input::kFd63:
      return [text] { feed_through_pipe(text, 63); };
    case Input::kFile:
      return [] {
        // A relative name: it is found only when the process already stands in the case's
        // directory, where the test has written input.txt.
        int fd = ::open("input.txt", O_RDONLY);
        // The table expects only 0 or 1, so a failed set-up cannot pass for a result of the
        // program.
        if (fd < 0) ::_exit(125);
        ::dup2(fd, 0);
        ::close(fd);
      };
  }
  return {};
}

const std::string kMissing = "zemb: cannot open deck 'nosuch.dat': No such file or directory\n";
const std::string kStdinNeedsOutput =
    "zemb: the deck '-' is standard input: name the model file with --output MODEL\n";
// By default the model file is made beside the deck, as deck.lst for deck.dat, and for such a path
// that would be among the system's own entries; hence a name is asked for.
std::string under_dev(const std::string& deck) {
  return "zemb: the deck '" + deck +
         "' is under /dev or /proc, where its model file would be made: name the model file "
         "with --output MODEL\n";
}
// The ending in brackets does more than complete the text: the test takes it as the sign of a
// wrong command line and then wants the console empty.
std::string usage_error(const std::string& what) {
  return "zemb: " + what + " (zemb --help tells how)\n";
}

const std::string kPrompt = "** Please enter TEVRA FEA input file name: ([CR] to quit) >> ";
const std::string kStop = "\nStop - Program terminated.\n";
const std::string kRefused = "\a\a   No output file name for input [";

std::vector<CommandLineCase> cases() {
  using V = std::vector<std::string>;
  const V deck_only = {"deck.dat"};
  // At the prompt an empty answer gives status 0 when no deck has failed and 1 after one has,
  // while a deck that opens in the end makes it 0 again. File names are sorted by bytes, so -l and
  // -l.lst stand before deck.dat. On the command line - means standard input, even after --; at
  // the prompt it is a file name.
  return {
      // ---- the empty answer at the prompt
      {"empty answer, no deck named",
       {},
       Input::kPipe,
       "\n",
       0,
       deck_only,
       "",
       "",
       kPrompt + kStop},
      {"empty answer after a deck that failed",
       {"nosuch.dat"},
       Input::kPipe,
       "\n",
       1,
       deck_only,
       kMissing,
       "",
       "\a\a   Input file [nosuch.dat] does not exist\n" + kPrompt + kStop},
      {"empty answer after two that failed",
       {"nosuch.dat"},
       Input::kPipe,
       "other.dat\n\n",
       1,
       deck_only,
       kMissing + "zemb: cannot open deck 'other.dat': No such file or directory\n",
       ""},
      {"the end of input after a deck that failed",
       {"nosuch.dat"},
       Input::kNone,
       "",
       1,
       deck_only,
       kMissing,
       ""},
      {"a deck that failed, then one that opens",
       {"nosuch.dat"},
       Input::kPipe,
       "deck.dat\n",
       0,
       {"deck.dat", "deck.lst"},
       kMissing,
       "deck.lst"},
      {"an empty name on the command line", {""}, Input::kNone, "", 0, deck_only, "", "", kStop},
      // ---- --output
      {"--output MODEL",
       {"--output", "m.lst", "deck.dat"},
       Input::kNone,
       "",
       0,
       {"deck.dat", "m.lst"},
       "",
       "m.lst",
       "** Opening output file [m.lst] ...\n"},
      {"--output=MODEL after the deck, any extension",
       {"deck.dat", "--output=model.bin"},
       Input::kNone,
       "",
       0,
       {"deck.dat", "model.bin"},
       "",
       "model.bin",
       "\n** Output file name   = model.bin\n"},
      {"--output naming the deck",
       {"--output", "deck.dat", "deck.dat"},
       Input::kNone,
       "",
       1,
       deck_only,
       "zemb: model file 'deck.dat' is the deck itself; nothing written\n",
       "",
       "Output file would overwrite the input file\n"},
      {"--output for a deck named at the prompt",
       {"--output", "m.lst"},
       Input::kPipe,
       "deck.dat\n",
       0,
       {"deck.dat", "m.lst"},
       "",
       "m.lst"},
      {"--output without a name",
       {"deck.dat", "--output"},
       Input::kNone,
       "",
       1,
       deck_only,
       usage_error("--output needs the model file's name"),
       ""},
      {"--output= without a name",
       {"--output=", "deck.dat"},
       Input::kNone,
       "",
       1,
       deck_only,
       usage_error("--output needs the model file's name"),
       ""},
      {"--output twice",
       {"--output=a.lst", "--output=b.lst", "deck.dat"},
       Input::kNone,
       "",
       1,
       deck_only,
       usage_error("--output given twice: one run writes one model file"),
       ""},
      // ---- the deck from standard input
      {"- through a pipe needs --output",
       {"-"},
       Input::kPipe,
       "@deck",
       1,
       deck_only,
       kStdinNeedsOutput,
       "",
       kRefused + "-]: use --output\n"},
      {"- through a pipe",
       {"--output", "m.lst", "-"},
       Input::kPipe,
       "@deck",
       0,
       {"deck.dat", "m.lst"},
       "",
       "m.lst"},
      {"- from a file",
       {"-", "--output=m.lst"},
       Input::kFile,
       "@deck",
       0,
       {"deck.dat", "input.txt", "m.lst"},
       "",
       "m.lst"},
      {"- from a file that is the model named",
       {"--output", "input.txt", "-"},
       Input::kFile,
       "@deck",
       1,
       {"deck.dat", "input.txt"},
       "zemb: model file 'input.txt' is the deck itself; nothing written\n",
       "",
       "Output file would overwrite the input file\n"},
      {"- at the prompt is a name",
       {},
       Input::kPipe,
       "-\n\n",
       1,
       deck_only,
       "zemb: cannot open deck '-': No such file or directory\n",
       ""},
      {"/dev/stdin needs --output",
       {"/dev/stdin"},
       Input::kPipe,
       "@deck",
       1,
       deck_only,
       under_dev("/dev/stdin"),
       "",
       kRefused + "/dev/stdin]: use --output\n"},
      {"/dev/stdin with --output",
       {"/dev/stdin", "--output", "m.lst"},
       Input::kPipe,
       "@deck",
       0,
       {"deck.dat", "m.lst"},
       "",
       "m.lst"},
      {"a process substitution needs --output",
       {"/dev/fd/63"},
       Input::kFd63,
       "@deck",
       1,
       deck_only,
       under_dev("/dev/fd/63"),
       ""},
      {"a process substitution with --output",
       {"--output=m.lst", "/dev/fd/63"},
       Input::kFd63,
       "@deck",
       0,
       {"deck.dat", "m.lst"},
       "",
       "m.lst"},
      {"/proc/self/fd/0 needs --output",
       {"/proc/self/fd/0"},
       Input::kPipe,
       "@deck",
       1,
       deck_only,
       under_dev("/proc/self/fd/0"),
       ""},
      {"/dev/null typed at the prompt needs --output",
       {},
       Input::kPipe,
       "/dev/null\n",
       1,
       deck_only,
       under_dev("/dev/null"),
       ""},
      // ---- -- ends the switches
      {"-- before a deck named like a switch",
       {"--", "-l"},
       Input::kNone,
       "",
       0,
       {"-l", "-l.lst", "deck.dat"},
       "",
       "-l.lst"},
      {"without --, -l is the switch", {"-l"}, Input::kPipe, "\n", 0, {"-l", "deck.dat"}, "", ""},
      {"-- before --output: a name",
       {"--", "--output", "m.lst"},
       Input::kPipe,
       "\n",
       1,
       deck_only,
       "zemb: one deck per run; 'm.lst' ignored\n"
       "zemb: cannot open deck '--output': No such file or directory\n",
       ""},
      {"-- before -",
       {"--output", "m.lst", "--", "-"},
       Input::kPipe,
       "@deck",
       0,
       {"deck.dat", "m.lst"},
       "",
       "m.lst"},
  };
}

class CommandLines : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLines, EndWithTheirStatusFilesAndMessages) {
  const CommandLineCase& c = GetParam();
  // The model to compare with is made anew for each row: the same deck translated under its plain
  // name, in a directory of its own so that its deck.lst does not appear among the row's files.
  // Without that model the assertion stops the row.
  TempDir reference;
  reference.write("deck.dat", kTruss);
  ASSERT_EQ(run_child(reference.path(), {"deck.dat"}).status(), 0);
  const std::string model = read_file(reference.file("deck.lst"));

  TempDir dir;
  dir.write("deck.dat", kTruss);
  // The first case needs -l as its deck. In the second the file lies there unused: a program that
  // took -l for a name would leave -l.lst. Since what is a const char*, == without std::string
  // would compare addresses.
  if (c.what == std::string("-- before a deck named like a switch") ||
      c.what == std::string("without --, -l is the switch"))
    dir.write("-l", kTruss);
  const std::string text = c.text == "@deck" ? std::string(kTruss) : c.text;
  // Written for these rows alone, as the others do not list input.txt among their files.
  if (c.input == Input::kFile) dir.write("input.txt", text);
  ChildOutcome got = run_child(dir.path(), c.args, input_of(c.input, text));
  EXPECT_EQ(got.status(), c.status) << got.out;
  EXPECT_EQ(names_in(dir.path()), c.files);
  EXPECT_EQ(got.err, c.err);
  if (!c.model.empty()) {
    // EXPECT_EQ would print both models whole on a mismatch.
    EXPECT_TRUE(read_file(dir.file(c.model)) == model) << c.model;
  }
  // Holds for every row, also for the one whose --output names the deck.
  EXPECT_EQ(read_file(dir.file("deck.dat")), kTruss);
  if (!c.out_has.empty()) {
    EXPECT_NE(got.out.find(c.out_has), std::string::npos) << got.out;
  }
  // A command line that is wrong as such says so before the run begins.
  if (c.err.find("zemb --help tells how") != std::string::npos) {
    EXPECT_EQ(got.out, "");
  }
}

// Without a name generator the rows are numbered by position, so a row put in the middle renumbers
// those after it. The prefix Table keeps this suite apart from the plain TEST below, which uses
// the same suite name.
INSTANTIATE_TEST_SUITE_P(Table, CommandLines, testing::ValuesIn(cases()));

// With --output the console is the run's own, but for the model file's name.
TEST(CommandLines, OutputChangesOnlyTheModelNameOnTheConsole) {
  TempDir dir;
  dir.write("deck.dat", kTruss);
  ChildOutcome plain = run_child(dir.path(), {"deck.dat"});
  ChildOutcome named = run_child(dir.path(), {"--output", "other.lst", "deck.dat"});
  std::string want = plain.out;
  // Ends because other.lst does not contain deck.lst; with a new name that did, the loop would
  // find its own replacement again and again. 8 is the length of deck.lst.
  for (size_t at; (at = want.find("deck.lst")) != std::string::npos;)
    want.replace(at, 8, "other.lst");
  EXPECT_EQ(named.out, want);
  EXPECT_EQ(named.status(), 0);
}

}  // namespace
}  // namespace zemb::test
