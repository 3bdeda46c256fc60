// The translator as a process among others: whatever state its standard descriptors, its
// limits and its signals are in, a run either writes the whole model file or leaves nothing
// behind, and says so by its status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <new>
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

size_t address_space_in_use() {
  size_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  return pages * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

// The address space is limited to a little more than the run has in use before it starts, in
// steps, so that memory runs out at one point of the run after another: before the deck is
// open, with the temporary model file open, while the phases run.
TEST(Limits, MemoryRunningOutAnywhereEndsWithStatusOneAndNothingLeft) {
  if (kAddressSanitizer) GTEST_SKIP() << "the sanitizer's shadow memory needs the address space";
  const std::string deck = fixture("brick_long.dat");
  int ran_out = 0, translated = 0;
  for (size_t extra = 0; extra <= (3u << 20); extra += 16u << 10) {
    TempDir dir;
    const std::string name = dir.write("deck.dat", deck);
    const std::vector<std::string> args{name};
    RunOptions options;
    options.tweak = [](Host& host) {
      host.write_out = nullptr;  // the process's own streams: nothing to allocate for them
      host.write_err = nullptr;
    };
    Child child([&] {
      try {
        set_limit(RLIMIT_AS, address_space_in_use() + extra);
        return run_zemb(args, options).status;
      } catch (const std::bad_alloc&) {
        return 99;  // memory ran out in the test's own code, before or after the run
      }
    });
    ChildOutcome got = child.finish(std::chrono::seconds(10));
    ASSERT_FALSE(got.timed_out) << "limit " << extra;
    const std::vector<std::string> names = names_in(dir.path());
    const std::vector<std::string> deck_only{"deck.dat"}, deck_and_model{"deck.dat", "deck.lst"};
    if (got.status() == 99) {
      // Whether or not the run got as far as the model, no temporary file is left.
      EXPECT_TRUE(names == deck_only || names == deck_and_model) << extra;
      continue;
    }
    ASSERT_TRUE(got.status() == 0 || got.status() == 1)
        << "limit " << extra << ": status " << got.status() << ", signal " << got.signal();
    if (got.err.find("zemb: out of memory\n") != std::string::npos) ++ran_out;
    if (got.status() == 0) {
      ++translated;
      EXPECT_EQ(names, deck_and_model);
    } else {
      EXPECT_EQ(names, deck_only) << extra;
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
