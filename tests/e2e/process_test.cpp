// The translator as a process among others: whatever state its standard descriptors, its
// limits and its signals are in, a run either writes the whole model file or leaves nothing
// behind, and says so by its status.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>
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

}  // namespace
}  // namespace zemb::test
