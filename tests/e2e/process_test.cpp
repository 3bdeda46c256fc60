// The translator as a process among others: whatever state its standard descriptors, its
// limits and its signals are in, a run either writes the whole model file or leaves nothing
// behind, and says so by its status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/child.h"
#include "support/harness.h"

namespace zemb::test {
namespace {

std::string fixture(const std::string& name) {
  return read_file(std::string(ZEMB_SOURCE_DIR) + "/tests/decks/" + name);
}

// The long-form brick with two values of a nodal card run together ("0.0125+0.0000"): the
// run succeeds with a warning, so it writes to the console and, for the warning's context,
// to standard error.
std::string deck_with_warning() {
  std::string deck = fixture("brick_long.dat");
  const std::string card = "2 1 1 1 1 1 1 0.0125 0.0000";
  size_t at = deck.find(card);
  if (at == std::string::npos) return {};
  deck.replace(at, card.size(), "2 1 1 1 1 1 1 0.0125+0.0000");
  return deck;
}

void set_limit(int resource, rlim_t value) {
  rlimit limit{value, value};
  ::setrlimit(resource, &limit);
}

// ---- standard descriptors -------------------------------------------------------------------

class ClosedStandardDescriptors : public testing::TestWithParam<std::vector<int>> {};

TEST_P(ClosedStandardDescriptors, GiveTheSameModelAndTheSameTextOnThoseLeftOpen) {
  const std::string deck = deck_with_warning();
  ASSERT_FALSE(deck.empty());
  TempDir reference;
  reference.write("deck.dat", deck);
  ChildOutcome want = run_child(reference.path(), {"deck.dat"});
  ASSERT_EQ(want.status(), 0) << want.out;
  ASSERT_NE(want.out.find("Float Run-together"), std::string::npos) << want.out;
  ASSERT_FALSE(want.err.empty());

  const std::vector<int> closed = GetParam();
  TempDir dir;
  dir.write("deck.dat", deck);
  ChildOutcome got = run_child(dir.path(), {"deck.dat"}, [closed] {
    for (int fd : closed) ::close(fd);
  });
  EXPECT_EQ(got.status(), 0) << got.out;
  EXPECT_EQ(read_file(dir.file("deck.lst")), read_file(reference.file("deck.lst")));
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"deck.dat", "deck.lst"}));
  auto is_closed = [&](int fd) {
    return std::find(closed.begin(), closed.end(), fd) != closed.end();
  };
  EXPECT_EQ(got.out, is_closed(1) ? "" : want.out);
  EXPECT_EQ(got.err, is_closed(2) ? "" : want.err);
}

INSTANTIATE_TEST_SUITE_P(EverySet, ClosedStandardDescriptors,
                         testing::Values(std::vector<int>{0}, std::vector<int>{1},
                                         std::vector<int>{2}, std::vector<int>{0, 1},
                                         std::vector<int>{0, 2}, std::vector<int>{1, 2},
                                         std::vector<int>{0, 1, 2}));

// ---- limits -----------------------------------------------------------------------------------

TEST(Limits, FileSizeLimitIsAFailedWrite) {
  TempDir dir;
  dir.write("deck.dat", fixture("brick_long.dat"));
  // Enough for the main header, not for the model.
  ChildOutcome got = run_child(dir.path(), {"deck.dat"}, [] { set_limit(RLIMIT_FSIZE, 300); });
  EXPECT_EQ(got.status(), 1) << "signal " << got.signal();
  EXPECT_NE(got.out.find("\a\a   Cannot write output file\n"), std::string::npos) << got.out;
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"deck.dat"});
}

// The limit is met by a write of the thread that writes the model behind the run (past the
// first buffer, in the middle, at the last byte): the run says so, at that write or a later
// one, leaves no temporary file, and the earlier model stays. At the model's own size it is
// written whole.
TEST(Limits, FileSizeLimitMetBehindTheRunIsAFailedWrite) {
  const std::string deck = deck_of_nodes(40000);
  TempDir reference;
  reference.write("deck.dat", deck);
  ChildOutcome want = run_child(reference.path(), {"/l", "deck.dat"});
  ASSERT_EQ(want.status(), 0) << want.out;
  const std::string model = read_file(reference.file("deck.lst"));
  const rlim_t size = model.size();
  ASSERT_GT(size, rlim_t{6} << 16);
  for (rlim_t limit : {(rlim_t{1} << 16) + 1000, size / 2, size - 1}) {
    TempDir dir;
    dir.write("deck.dat", deck);
    dir.write("deck.lst", "an earlier model");
    ChildOutcome got =
        run_child(dir.path(), {"/l", "deck.dat"}, [limit] { set_limit(RLIMIT_FSIZE, limit); });
    EXPECT_EQ(got.status(), 1) << limit << ": signal " << got.signal();
    EXPECT_NE(got.out.find("\a\a   Cannot write output file\n"), std::string::npos) << got.out;
    EXPECT_EQ(got.out.find("** Output file name"), std::string::npos) << got.out;
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"deck.dat", "deck.lst"})) << limit;
    EXPECT_EQ(read_file(dir.file("deck.lst")), "an earlier model") << limit;
  }
  TempDir dir;
  dir.write("deck.dat", deck);
  ChildOutcome got =
      run_child(dir.path(), {"/l", "deck.dat"}, [size] { set_limit(RLIMIT_FSIZE, size); });
  EXPECT_EQ(got.status(), 0) << got.out;
  EXPECT_TRUE(read_file(dir.file("deck.lst")) == model);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Runs the program under an address-space limit; nothing when the limit is too small for the
// program to start at all.
std::optional<ChildOutcome> run_with_memory(const TempDir& dir, rlim_t bytes) {
  ChildOutcome got = run_child(dir.path(), {"deck.dat"}, [bytes] { set_limit(RLIMIT_AS, bytes); });
  // The loader's own failures (the program itself never ends with 127). With less still, the
  // system cannot map the libraries or the stack at all and the process dies of SIGSEGV before
  // the program runs: nothing said, nothing made.
  if (got.status() == 127) return std::nullopt;
  if (got.signal() == SIGSEGV && got.out.empty() && got.err.empty() &&
      names_in(dir.path()).size() == 1)
    return std::nullopt;
  // So little that the C++ runtime has not even the memory to throw, and ends the program
  // before it has made a file.
  if (got.signal() == SIGABRT && got.err == "terminate called without an active exception\n" &&
      names_in(dir.path()).size() == 1)
    return std::nullopt;
  return got;
}

// The address space is limited to a little more, step by step, from the least that the
// program can be loaded in, so that memory runs out at one point of the run after another:
// before the deck is open, with the temporary model file open, while the phases run.
TEST(Limits, MemoryRunningOutAnywhereEndsWithStatusOneAndNothingLeft) {
  if (kAddressSanitizer) GTEST_SKIP() << "the sanitizer's shadow memory needs the address space";
  TempDir dir;
  dir.write("deck.dat", fixture("brick_long.dat"));
  rlim_t least = 1u << 20;
  while (!run_with_memory(dir, least) && least < (256u << 20)) least += 256u << 10;
  least = least > (256u << 10) ? least - (256u << 10) : least;
  int ran_out = 0, translated = 0;
  for (rlim_t limit = least; limit < least + (4u << 20) && translated < 8; limit += 16u << 10) {
    std::optional<ChildOutcome> got = run_with_memory(dir, limit);
    if (!got) continue;
    ASSERT_TRUE(got->status() == 0 || got->status() == 1)
        << "limit " << limit << ": status " << got->status() << ", signal " << got->signal() << "\n"
        << got->err;
    if (got->err.find("zemb: out of memory\n") != std::string::npos) ++ran_out;
    if (got->status() == 0) {
      ++translated;
      EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"deck.dat", "deck.lst"}));
      std::filesystem::remove(dir.file("deck.lst"));
    } else {
      EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"deck.dat"}) << limit;
    }
  }
  EXPECT_GT(ran_out, 0);
  EXPECT_GT(translated, 0);
}

// ---- signals ---------------------------------------------------------------------------------

// A deck that arrives through a FIFO and stops coming after its third nodal card: the run
// has its temporary model file open and waits for more.
class StalledDeck {
 public:
  explicit StalledDeck(const TempDir& dir) : name_(dir.file("deck.dat")) {
    ::mkfifo(name_.c_str(), 0600);
  }
  ~StalledDeck() { end(); }
  // Call once the program runs: opening waits for it to open the deck.
  void feed() {
    fd_ = ::open(name_.c_str(), O_WRONLY);
    std::string deck = fixture("brick_short.dat");
    size_t cut = 0;
    for (int line = 0; line < 5; ++line) cut = deck.find('\n', cut) + 1;
    ssize_t wrote = ::write(fd_, deck.data(), cut);
    EXPECT_EQ(wrote, static_cast<ssize_t>(cut));
  }

  // The deck ends where it stopped: a truncated deck.
  void end() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  std::string name_;
  int fd_ = -1;
};

// Waits until a file other than the deck shows up in dir; false after ten seconds.
bool temporary_file_appears(const TempDir& dir) {
  for (int k = 0; k < 1000; ++k) {
    if (names_in(dir.path()).size() > 1) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class Interrupted : public testing::TestWithParam<int> {};

TEST_P(Interrupted, RunRemovesItsTemporaryFileAndEndsByTheSignal) {
  const int signal = GetParam();
  TempDir dir;
  StalledDeck deck(dir);
  Child child(dir.path(), {"deck.dat"}, [] { set_limit(RLIMIT_CORE, 0); });
  deck.feed();
  ASSERT_TRUE(temporary_file_appears(dir));
  child.kill(signal);
  ChildOutcome got = child.finish();
  EXPECT_EQ(got.signal(), signal) << "status " << got.status() << "\n" << got.out;
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"deck.dat"});
}

INSTANTIATE_TEST_SUITE_P(EachSignal, Interrupted,
                         testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT));

// Waits until a file other than the deck in dir holds at least bytes; false after ten seconds.
bool temporary_file_grows_to(const TempDir& dir, uintmax_t bytes) {
  for (int k = 0; k < 1000; ++k) {
    for (const std::string& name : names_in(dir.path())) {
      std::error_code error;
      if (name != "deck.dat" && std::filesystem::file_size(dir.file(name), error) >= bytes)
        return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The deck stops coming after its nodal cards, with the model's node records written behind
// the run (and some of them perhaps still on their way): the interruption still removes the
// temporary file, and the run ends by the signal.
TEST_P(Interrupted, WhileTheModelIsWrittenBehindTheRun) {
  const int signal = GetParam();
  std::string deck = deck_of_nodes(40000);
  deck.replace(deck.find("    0    1"), 10, "    1    1");  // one element group, never sent
  deck.resize(deck.size() - std::string("    0\n\n\n").size());
  // The group's first card and a blank one, each of 250 columns: the node passes see their
  // last card whole, the group phase waits for the rest of its view of the deck.
  std::string control = "    1    5";
  control.resize(250, ' ');
  deck += control + "\n" + std::string(250, ' ') + "\n";
  TempDir dir;
  ::mkfifo(dir.file("deck.dat").c_str(), 0600);
  // The countdown of the node passes would fill the console's pipe, which is read at the end.
  Child child(dir.path(), {"/l", "deck.dat"}, [] {
    set_limit(RLIMIT_CORE, 0);
    ::dup2(::open("/dev/null", O_WRONLY), 1);
  });
  int fd = ::open(dir.file("deck.dat").c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  for (size_t at = 0; at < deck.size();) {
    ssize_t got = ::write(fd, deck.data() + at, deck.size() - at);
    ASSERT_GT(got, 0);
    at += static_cast<size_t>(got);
  }
  EXPECT_TRUE(temporary_file_grows_to(dir, 300000));
  child.kill(signal);
  ChildOutcome got = child.finish();
  ::close(fd);
  EXPECT_EQ(got.signal(), signal) << "status " << got.status() << "\n" << got.out;
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"deck.dat"});
}

TEST(Interrupted, SignalIgnoredAtTheStartStaysIgnored) {
  TempDir dir;
  StalledDeck deck(dir);
  Child child(dir.path(), {"deck.dat"}, [] { std::signal(SIGHUP, SIG_IGN); });  // as nohup does
  deck.feed();
  ASSERT_TRUE(temporary_file_appears(dir));
  child.kill(SIGHUP);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  deck.end();
  ChildOutcome got = child.finish();
  EXPECT_EQ(got.status(), 1) << "signal " << got.signal();
  EXPECT_NE(got.out.find("\nStop - Program terminated.\n"), std::string::npos) << got.out;
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"deck.dat"});
}

TEST(Interrupted, OnATerminalTheColoursAreReset) {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string terminal = ::ptsname(master);
  TempDir dir;
  StalledDeck deck(dir);
  Child child(dir.path(), {"deck.dat"}, [&terminal] {
    ::unsetenv("NO_COLOR");
    int fd = ::open(terminal.c_str(), O_RDWR | O_NOCTTY);
    ::dup2(fd, 1);
    ::close(fd);
  });
  deck.feed();
  ASSERT_TRUE(temporary_file_appears(dir));
  child.kill(SIGINT);
  ChildOutcome got = child.finish();
  EXPECT_EQ(got.signal(), SIGINT);
  std::string shown;
  char buf[4096];
  for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;) shown.append(buf, n);
  ::close(master);
  // The banner's colours reached the terminal, and the last thing it got is the reset.
  EXPECT_NE(shown.find("\x1b["), std::string::npos) << shown;
  const std::string reset = "\x1b[0m";
  EXPECT_TRUE(shown.size() >= reset.size() &&
              shown.compare(shown.size() - reset.size(), reset.size(), reset) == 0)
      << shown;
}

// The next program of the suite, started by /c, gets the dispositions a program starts with,
// not those the translator set for itself (broken pipes and file-size limits ignored).
TEST(Interrupted, ChainedProgramStartsWithDefaultDispositions) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("bin"));
  dir.write("m.dat", "CHAIN\n    0    0    1    0  0 0\n0 0 0 0 0 0 0 0 0 0 0 0 0 0\n\n\n");
  std::string fake =
      dir.write("bin/tarvox.exe", "#!/bin/sh\ngrep SigIgn /proc/$$/status > ignored\n");
  std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
  const std::string path = dir.file("bin") + ":/usr/bin:/bin";
  ChildOutcome got =
      run_child(dir.path(), {"/c", "m.dat"}, [&path] { ::setenv("PATH", path.c_str(), 1); });
  EXPECT_EQ(got.status(), 0) << got.out;
  const std::string line = read_file(dir.file("ignored"));  // "SigIgn:\t<hex mask>\n"
  ASSERT_EQ(line.rfind("SigIgn:", 0), 0u) << line;
  const uint64_t mask =
      std::stoull(line.substr(line.find_first_of("0123456789abcdef")), nullptr, 16);
  EXPECT_EQ(mask & (uint64_t{1} << (SIGPIPE - 1)), 0u) << line;
  EXPECT_EQ(mask & (uint64_t{1} << (SIGXFSZ - 1)), 0u) << line;
}

// ---- decks that cannot be repositioned
// ------------------------------------------------------------

struct PipedDeck {
  const char* what;
  std::vector<std::string> parts;  // written with pauses between them
  std::vector<std::string> args;   // before the deck's name
  int status;                      // of the run over the file
};

void PrintTo(const PipedDeck& c, std::ostream* os) {
  *os << c.what;
}

// A deck whose third nodal card holds a Ctrl-Z, with more of the deck behind it: the rest,
// in its second part, arrives after a pause.
std::vector<std::string> deck_cut_by_ctrl_z() {
  std::string deck = deck_of_nodes(5);
  size_t third = 0;
  for (int line = 0; line < 4; ++line) third = deck.find('\n', third) + 1;
  // Put together piece by piece: g++ 12 at -O3 takes an insertion into the string for
  // overlapping copies.
  std::string first = deck.substr(0, third + 6);
  first.push_back('\x1a');
  first.append(deck, third + 6, 3);
  std::string rest = deck.substr(third + 9);
  rest.append(5000, 'x');
  return {first, rest};
}

std::vector<PipedDeck> piped_decks() {
  const std::string brick = fixture("brick_short.dat");
  const std::string nodes = deck_of_nodes(5000);
  const std::string other = deck_of_nodes(3);
  return {
      {"a Ctrl-Z with the rest behind a pause", deck_cut_by_ctrl_z(), {}, 1},
      {"fixed format", {brick}, {}, 0},
      {"free format", {fixture("brick_long.dat")}, {}, 0},
      {"several node passes", {nodes.substr(0, 4000), nodes.substr(4000)}, {}, 0},
      {"several node passes, long records", {nodes}, {"/l"}, 0},
      {"a deck, a pause, another deck", {brick, other}, {}, 0},
      {"cut inside the nodes", {nodes.substr(0, nodes.size() / 2)}, {}, 1},
  };
}

// The console with the elapsed time left out: it follows each run's wall clock, and a slow
// run (under the sanitizers) crosses a second where the other does not.
std::string without_elapsed_time(std::string out) {
  const std::string key = "** Total elapsed time = ";
  for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1)) {
    size_t end = out.find(" minutes", at);
    if (end == std::string::npos) break;
    out.erase(at + key.size(), end - at - key.size());
  }
  return out;
}

class DeckThroughAPipe : public testing::TestWithParam<PipedDeck> {};

TEST_P(DeckThroughAPipe, TranslatesAsTheSameBytesFromAFile) {
  const PipedDeck& c = GetParam();
  std::vector<std::string> args = c.args;
  args.push_back("deck.dat");
  std::string bytes;
  for (const std::string& part : c.parts) bytes += part;
  TempDir reference;
  reference.write("deck.dat", bytes);
  ChildOutcome want = run_child(reference.path(), args);
  ASSERT_EQ(want.status(), c.status) << want.out;

  TempDir dir;
  ChildOutcome got;
  {
    FifoFeed feed(dir.file("deck.dat"), c.parts);
    got = run_child(dir.path(), args);
  }
  EXPECT_EQ(got.status(), want.status());
  // The feed's pauses may make the run through the pipe a second longer, which the closing
  // elapsed time shows; every other byte of the console is the same.
  EXPECT_EQ(without_elapsed_time(got.out), without_elapsed_time(want.out));
  EXPECT_EQ(got.err, want.err);
  EXPECT_EQ(file_exists(dir.file("deck.lst")), file_exists(reference.file("deck.lst")));
  EXPECT_TRUE(read_file(dir.file("deck.lst")) == read_file(reference.file("deck.lst")));
}

INSTANTIATE_TEST_SUITE_P(Table, DeckThroughAPipe, testing::ValuesIn(piped_decks()));

// A writer that opens the FIFO before the program does and waits there for its reader, as a
// shell's `cat deck > fifo &` does; then writes the deck and closes.
class WaitingWriter {
 public:
  WaitingWriter(const std::string& name, std::string text) : name_(name) {
    ::mkfifo(name.c_str(), 0600);
    std::signal(SIGPIPE, SIG_IGN);
    thread_ = std::thread([this, text = std::move(text)] {
      int fd = ::open(name_.c_str(), O_WRONLY);
      opened_ = true;
      for (size_t at = 0; fd >= 0 && at < text.size();) {
        ssize_t got = ::write(fd, text.data() + at, text.size() - at);
        if (got <= 0) break;
        at += static_cast<size_t>(got);
      }
      if (fd >= 0) ::close(fd);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // in its open by now
  }
  // A program that never opened the FIFO leaves the writer waiting: a reader of our own ends
  // that wait.
  ~WaitingWriter() {
    if (!opened_) {
      int fd = ::open(name_.c_str(), O_RDONLY | O_NONBLOCK);
      thread_.join();
      if (fd >= 0) ::close(fd);
    } else {
      thread_.join();
    }
  }
  WaitingWriter(const WaitingWriter&) = delete;
  WaitingWriter& operator=(const WaitingWriter&) = delete;

 private:
  std::string name_;
  std::atomic<bool> opened_{false};
  std::thread thread_;
};

class DeckModeThroughAFifo : public testing::TestWithParam<const char*> {};

// The deck modes open the deck once, as a translation does: the waiting writer is paired with
// that one open, and the report is the file's.
TEST_P(DeckModeThroughAFifo, WhoseWriterWaitsFirstGivesTheFilesReport) {
  const std::string mode = GetParam();
  const std::string deck = deck_with_warning();
  ASSERT_FALSE(deck.empty());
  TempDir reference;
  reference.write("deck.dat", deck);
  ChildOutcome want = run_child(reference.path(), {mode, "deck.dat"});
  ASSERT_NE(want.out.find("Float Run-together"), std::string::npos) << want.out;

  for (int k = 0; k < 20; ++k) {  // the race of two opens was lost one time in five
    TempDir dir;
    ChildOutcome got;
    {
      WaitingWriter writer(dir.file("deck.dat"), deck);
      got = Child(dir.path(), {mode, "deck.dat"}).finish(std::chrono::seconds(20));
    }
    ASSERT_FALSE(got.timed_out) << "run " << k;
    EXPECT_EQ(got.out, want.out) << "run " << k;
    EXPECT_EQ(got.err, want.err);
    EXPECT_EQ(got.status(), want.status());
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"deck.dat"});
  }
}

INSTANTIATE_TEST_SUITE_P(EachMode, DeckModeThroughAFifo, testing::Values("--check", "--echo"));

// A free-format deck of nodal cards padded with blanks to 250 columns, so that a pipe delivers
// more than the copy keeps in memory (32 MiB) while the model stays small (18 bytes a node).
std::string padded_deck_of_nodes(size_t bytes) {
  const int count = static_cast<int>(bytes / 251) + 1;
  const std::string deck = deck_of_nodes(count);
  std::string padded;
  padded.reserve(static_cast<size_t>(count) * 251 + 200);
  size_t line = 0;
  for (size_t at = 0, end; (end = deck.find('\n', at)) != std::string::npos; at = end + 1) {
    std::string text = deck.substr(at, end - at);
    if (line == 1) text = std::to_string(count) + ",0,1";  // more nodes than 5 columns hold
    if (line >= 2 && line < 2 + static_cast<size_t>(count)) text.resize(250, ' ');
    padded += text + "\n";
    ++line;
  }
  return padded;
}

// The scratch file that a copy past 32 MiB goes to takes no more than the file-size limit
// allows, from the start (8 MiB) or once it holds the first 32 MiB (36 MiB): the copy goes on
// in memory, and the run is the file's.
class SpillFileRefused : public testing::TestWithParam<rlim_t> {};

TEST_P(SpillFileRefused, KeepsTheCopyInMemory) {
  const rlim_t limit = GetParam();
  const std::string deck = padded_deck_of_nodes(size_t{40} << 20);
  TempDir reference;
  reference.write("deck.dat", deck);
  ChildOutcome want = run_child(reference.path(), {"/l", "deck.dat"});
  ASSERT_EQ(want.status(), 0) << want.out;

  TempDir dir;
  ChildOutcome got;
  {
    FifoFeed feed(dir.file("deck.dat"), {deck});
    got = run_child(dir.path(), {"/l", "deck.dat"}, [limit] { set_limit(RLIMIT_FSIZE, limit); });
  }
  EXPECT_EQ(got.status(), 0) << got.out << got.err;
  EXPECT_EQ(without_elapsed_time(got.out), without_elapsed_time(want.out));
  EXPECT_EQ(got.err, "");
  EXPECT_TRUE(read_file(dir.file("deck.lst")) == read_file(reference.file("deck.lst")));
}

INSTANTIATE_TEST_SUITE_P(FileSizeLimits, SpillFileRefused,
                         testing::Values(rlim_t{8} << 20, rlim_t{36} << 20));

// Neither the scratch file nor memory takes the copy: the run ends with their reasons, never
// with a fault of the deck, and leaves nothing.
TEST(DeckThroughAPipe, SpillFileAndMemoryRefusedEndWithTheReason) {
  if (kAddressSanitizer) GTEST_SKIP() << "the sanitizer's shadow memory needs the address space";
  const std::string deck = padded_deck_of_nodes(size_t{120} << 20);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"/l", "deck.dat"}, {"--check", "/l", "deck.dat"}}) {
    TempDir dir;
    const std::string tmp = dir.file("tmp");
    std::filesystem::create_directories(tmp);
    ChildOutcome got;
    {
      FifoFeed feed(dir.file("deck.dat"), {deck});
      got = run_child(dir.path(), args, [&tmp] {
        ::setenv("TMPDIR", tmp.c_str(), 1);
        set_limit(RLIMIT_FSIZE, 8u << 20);
        set_limit(RLIMIT_AS, 100u << 20);
      });
    }
    const std::string& report = args[0] == "--check" ? got.out : got.err;
    EXPECT_EQ(got.status(), 1) << got.out << got.err;
    EXPECT_NE(report.find("the deck read from a pipe cannot be kept to be read again: "),
              std::string::npos)
        << report;
    EXPECT_NE(report.find(" bytes held, and neither the scratch file in " + tmp +
                          " (File too large) nor memory takes more\n"),
              std::string::npos)
        << report;
    EXPECT_EQ((got.out + got.err).find("Premature End Of File"), std::string::npos);
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"deck.dat", "tmp"}));
    EXPECT_TRUE(names_in(tmp).empty());
    if (args[0] != "--check") {
      EXPECT_NE(got.out.find("\a\a   Cannot keep the input file read from a pipe\n"),
                std::string::npos)
          << got.out;
    }
  }
}

// ---- names --------------------------------------------------------------------------------

// Makes and enters directories whose path is longer than the system's path limit, and puts
// the deck there; for a child, before the program starts.
void enter_deep_directory(const std::string& deck) {
  const std::string level(200, 'd');
  for (int k = 0; k < 25; ++k) {
    ::mkdir(level.c_str(), 0700);
    if (::chdir(level.c_str()) != 0) ::_exit(125);
  }
  int fd = ::open("deck.dat", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0 || ::write(fd, deck.data(), deck.size()) != static_cast<ssize_t>(deck.size()))
    ::_exit(125);
  ::close(fd);
}

TEST(Names, DirectoryDeeperThanThePathLimitWorksEveryTime) {
  TempDir dir;
  const std::string deck = fixture("brick_short.dat");
  for (int k = 0; k < 3; ++k) {  // the second run finds the model of the first
    ChildOutcome got = run_child(dir.path(), {"deck.dat"}, [&deck] { enter_deep_directory(deck); });
    EXPECT_EQ(got.status(), 0) << "run " << k << "\n" << got.out;
    EXPECT_NE(got.out.find("** Output file name   = deck.lst\n"), std::string::npos) << got.out;
  }
}

}  // namespace
}  // namespace zemb::test
