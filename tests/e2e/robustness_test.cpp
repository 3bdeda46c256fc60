// No deck can crash the translator: malformed, truncated or hostile decks end with status 0
// or 1 and a message, and a run that fails leaves no model file behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/harness.h"

namespace zemb::test {
namespace {

std::string fixture(const std::string& name) {
  return read_file(std::string(ZEMB_SOURCE_DIR) + "/tests/decks/" + name);
}

// Runs a deck in both widths and checks the guarantees; returns the short run's outcome.
Outcome run_guarded(const std::string& deck_text, const std::string& what) {
  Outcome first;
  for (const char* width : {"/s", "/l"}) {
    TempDir dir;
    std::string deck = dir.write("deck.dat", deck_text);
    Outcome r = run_zemb({width, deck});
    EXPECT_TRUE(r.status == 0 || r.status == 1) << what << " " << width;
    bool model = file_exists(dir.file("deck.lst"));
    if (r.status == 1) {
      EXPECT_NE(r.out.find("\nStop - Program terminated.\n"), std::string::npos) << what;
      EXPECT_FALSE(model) << what << " " << width;
    } else {
      EXPECT_TRUE(model) << what << " " << width;
    }
    // Only the deck and, after a good run, the model: no temporary file survives.
    size_t files = static_cast<size_t>(std::distance(
        std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator{}));
    EXPECT_EQ(files, model ? 2u : 1u) << what;
    if (width[1] == 's') first = r;
  }
  return first;
}

TEST(Robustness, DeckCutAtEveryLineAndInsideLines) {
  for (const char* name : {"brick_short.dat", "brick_long.dat"}) {
    const std::string deck = fixture(name);
    ASSERT_FALSE(deck.empty());
    for (size_t cut = 0; cut < deck.size(); ++cut) {
      if (cut > 0 && deck[cut - 1] != '\n' && cut % 7 != 0) continue;
      Outcome r =
          run_guarded(deck.substr(0, cut), std::string(name) + " cut at " + std::to_string(cut));
      // Every card of these decks is needed, so a cut deck does not translate; only the last
      // card, a fixed-column one, still counts when part of it is there.
      const size_t last_card = deck.rfind('\n', deck.size() - 2) + 1;
      if (cut <= last_card) {
        EXPECT_EQ(r.status, 1) << name << " cut at " << cut << "\n" << r.out;
      }
    }
  }
}

TEST(Robustness, DosLineEndsAndEndOfFileMarkGiveTheSameModel) {
  const std::string deck = fixture("brick_short.dat");
  std::string crlf;
  for (char c : deck) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  TempDir dir;
  std::string plain = dir.write("plain.dat", deck);
  std::string dos = dir.write("dos.dat", crlf);
  std::string marked = dir.write("marked.dat", deck + "\x1a" + "garbage after the end\n\x01\x02");
  for (const std::string& d : {plain, dos, marked}) EXPECT_EQ(run_zemb({d}).status, 0) << d;
  EXPECT_EQ(read_file(dir.file("dos.lst")), read_file(dir.file("plain.lst")));
  EXPECT_EQ(read_file(dir.file("marked.lst")), read_file(dir.file("plain.lst")));
}

TEST(Robustness, OddFiles) {
  const std::string deck = fixture("brick_short.dat");
  std::string junk;
  for (int k = 0; k < 4096; ++k) junk += static_cast<char>((k * 7919 + 13) % 256);
  const std::pair<const char*, std::string> cases[] = {
      {"empty file", ""},
      {"title only", "TITLE\n"},
      {"title without line end", "TITLE"},
      {"binary junk", junk},
      {"junk after the master card",
       deck.substr(0, deck.find('\n', deck.find('\n') + 1) + 1) + junk},
      {"a 300-character title", std::string(300, 'T') + "\n" + deck.substr(deck.find('\n') + 1)},
      {"400-character nodal cards",
       deck.substr(0, deck.find('\n', deck.find('\n') + 1) + 1) + std::string(400, '1') + "\n"},
      {"NUL bytes", std::string("T\0T\n\0\0\0\0\n", 10)},
  };
  for (const auto& [what, text] : cases) run_guarded(text, what);
}

// The deck's cards, one per line.
std::vector<std::string> cards_of(const std::string& deck) {
  std::vector<std::string> cards;
  size_t at = 0;
  while (at < deck.size()) {
    size_t end = deck.find('\n', at);
    cards.push_back(deck.substr(at, end - at));
    at = end + 1;
  }
  return cards;
}

std::string join(const std::vector<std::string>& cards) {
  std::string s;
  for (const std::string& c : cards) s += c + "\n";
  return s;
}

TEST(Robustness, HugeAndNegativeCountsInEveryControlCard) {
  const std::vector<std::string> cards = cards_of(fixture("brick_short.dat"));
  // The master card's first four fields, and the group card's eighteen: 5 columns each.
  struct Field {
    size_t card, column;
  };
  std::vector<Field> fields;
  for (size_t k = 0; k < 4; ++k) fields.push_back({1, 5 * k});
  for (size_t k = 0; k < 18; ++k) fields.push_back({10, 5 * k});
  for (const Field& f : fields) {
    for (const char* value : {"   -1", "-9999", "99999", "32767", "65535"}) {
      std::vector<std::string> changed = cards;
      std::string& card = changed[f.card];
      if (card.size() < f.column + 5) card.resize(f.column + 5, ' ');
      card.replace(f.column, 5, value);
      run_guarded(join(changed), "card " + std::to_string(f.card) + " column " +
                                     std::to_string(f.column + 1) + " = " + value);
    }
  }
}

}  // namespace
}  // namespace zemb::test
