// What the rest of the program takes on trust from the platform layer, checked alike on every
// system it is built for: an interrupted run leaves no temporary file, a replaced file is the
// old one or the new one and never a mix, two names are one file by what the system says of
// them and not by how they are spelt, and an output named through links is written where the
// links lead. What a system cannot do (a symbolic link where its user may not make one) is
// skipped with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "support/harness.h"

namespace zemb::test {
namespace {

namespace fs = std::filesystem;

// The names in a folder, sorted.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void write_whole(const std::string& name, const std::string& content) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << content;
}

// Bytes that vary along the file and with the seed, so that a file cut short or one made of
// two is told from either whole one.
std::string pattern(char seed, size_t size) {
  std::string text(size, '\0');
  for (size_t k = 0; k < size; ++k) text[k] = static_cast<char>(seed + k % 61);
  return text;
}

// A new file beside name, as the model file is made, with content written and the file closed.
std::string temporary_beside(const std::string& name, const std::string& content) {
  std::string temp;
  platform::File file = platform::create_beside(name, 0644, &temp);
  EXPECT_TRUE(file.valid()) << platform::last_error();
  EXPECT_TRUE(platform::write(file, content.data(), content.size()));
  EXPECT_TRUE(platform::close(file));
  return temp;
}

// A symbolic link, or the reason why this system will not make one here (Windows lets only
// administrators and developer mode make them; some file systems have none).
std::optional<std::string> make_symlink(const fs::path& target, const fs::path& link) {
  std::error_code ec;
  fs::create_symlink(target, link, ec);
  if (ec) return "no symbolic link can be made here: " + ec.message();
  return std::nullopt;
}

std::optional<std::string> make_hard_link(const fs::path& target, const fs::path& link) {
  std::error_code ec;
  fs::create_hard_link(target, link, ec);
  if (ec) return "no hard link can be made here: " + ec.message();
  return std::nullopt;
}

#ifdef _WIN32
// A name in the form that skips the system's reading of it (\\?\C:\...), as the final name
// of a file reached through a link is given.
std::string long_form(const std::string& name) {
  return "\\\\?\\" + fs::absolute(name).make_preferred().string();
}
#endif

// ---- an interruption ----------------------------------------------------------------------

// A folder that a death test's child works in too. On Windows that child is this program
// started again, which runs the test from its start: it finds its parent's folder in the
// environment instead of making one of its own.
class FolderSharedWithChild {
 public:
  FolderSharedWithChild() {
    if (const char* inherited = std::getenv(kVariable)) {
      path_ = inherited;
      return;
    }
    own_.emplace();
    path_ = own_->path();
    set_variable(path_.string().c_str());
  }
  ~FolderSharedWithChild() {
    if (own_) set_variable(nullptr);
  }
  FolderSharedWithChild(const FolderSharedWithChild&) = delete;
  FolderSharedWithChild& operator=(const FolderSharedWithChild&) = delete;

  const fs::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  static constexpr const char* kVariable = "ZEMB_TEST_INTERRUPTED_FOLDER";

  static void set_variable(const char* value) {
#ifdef _WIN32
    _putenv_s(kVariable, value ? value : "");
#else
    if (value)
      ::setenv(kVariable, value, 1);
    else
      ::unsetenv(kVariable);
#endif
  }

  std::optional<TempDir> own_;
  fs::path path_;
};

// How a process ended by a Ctrl-C shows to its parent.
#ifdef _WIN32
const auto kEndedByCtrlC =
    testing::ExitedWithCode(static_cast<int>(0xC000013A));  // STATUS_CONTROL_C_EXIT
#else
const auto kEndedByCtrlC = testing::KilledBySignal(SIGINT);
#endif

constexpr char kModel[] = "model.dat";

// How far a model file got, in the steps the program takes, when the run was interrupted.
enum class Stage { being_written, closed, in_place };

struct InterruptedRun {
  const char* name;
  std::optional<std::string> earlier;  // an earlier model file there before the run
  Stage stage;
  std::vector<std::string> left;     // the names the folder holds after it
  std::optional<std::string> model;  // the model file's content after it, if it is there
};

// A failure names the case, not its bytes.
void PrintTo(const InterruptedRun& c, std::ostream* out) {
  *out << c.name;
}

const std::string kNew = pattern('a', 100000);
const std::string kOld = pattern('A', 70000);

// Takes a new model file of kNew through its steps up to stage; the file stays open while it
// is being written.
void run_to(Stage stage, const std::string& model) {
  std::string temp;
  platform::File file = platform::create_beside(model, 0644, &temp);
  if (!file.valid() || !platform::write(file, kNew.data(), kNew.size())) std::abort();
  if (stage == Stage::being_written) return;
  if (!platform::close(file)) std::abort();
  if (stage == Stage::closed) return;
  if (!platform::replace(temp, model)) std::abort();
  platform::remove_on_interrupt("");
}

std::vector<InterruptedRun> interrupted_runs() {
  return {
      {"WhileTheFileIsWritten", std::nullopt, Stage::being_written, {}, std::nullopt},
      {"AfterItIsClosedBeforeTheReplace", std::nullopt, Stage::closed, {}, std::nullopt},
      {"WithAnEarlierModelThere", kOld, Stage::being_written, {kModel}, kOld},
      {"AfterTheModelIsInPlace", std::nullopt, Stage::in_place, {kModel}, kNew},
      {"AfterItReplacedAnEarlierModel", kOld, Stage::in_place, {kModel}, kNew},
  };
}

class Interruption : public testing::TestWithParam<InterruptedRun> {};

TEST_P(Interruption, LeavesNoTemporaryFileAndNoModelHalfWritten) {
  const InterruptedRun& run = GetParam();
  FolderSharedWithChild dir;
  if (run.earlier) write_whole(dir.file(kModel), *run.earlier);
  EXPECT_EXIT(
      {
        run_to(run.stage, dir.file(kModel));
        platform::run_interrupt_handler();
      },
      kEndedByCtrlC, "");
  EXPECT_EQ(names_in(dir.path()), run.left);
  if (run.model) {
    EXPECT_EQ(read_file(dir.file(kModel)), *run.model);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Interruption, testing::ValuesIn(interrupted_runs()),
                         [](const testing::TestParamInfo<InterruptedRun>& info) {
                           return std::string(info.param.name);
                         });

// ---- replace ------------------------------------------------------------------------------

struct Replacement {
  const char* name;
  std::optional<std::string> to;  // what the name replaced held; nothing when it is new
  std::string from;
};

void PrintTo(const Replacement& c, std::ostream* out) {
  *out << c.name;
}

class Replace : public testing::TestWithParam<Replacement> {};

TEST_P(Replace, PutsTheNewFileWholeInPlaceOfTheOld) {
  const Replacement& c = GetParam();
  TempDir dir;
  const std::string to = dir.file("model.dat");
  if (c.to) write_whole(to, *c.to);
  const std::string from = temporary_beside(to, c.from);
  ASSERT_TRUE(platform::replace(from, to)) << platform::last_error();
  EXPECT_EQ(read_file(to), c.from);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"model.dat"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, Replace,
    testing::Values(Replacement{"NoEarlierFile", std::nullopt, pattern('a', 5000)},
                    Replacement{"LongerEarlierFile", pattern('A', 90000), pattern('a', 5000)},
                    Replacement{"ShorterEarlierFile", pattern('A', 10), pattern('a', 90000)},
                    Replacement{"EmptyNewFile", pattern('A', 5000), ""}),
    [](const testing::TestParamInfo<Replacement>& info) { return std::string(info.param.name); });

TEST(ReplaceFailing, LeavesTheOldFileWhole) {
  TempDir dir;
  const std::string to = dir.write("model.dat", kOld);
  EXPECT_FALSE(platform::replace(dir.file("zemb.gone00"), to));
  EXPECT_EQ(read_file(to), kOld);
}

TEST(ReplaceFailing, LeavesTheNewFileWholeWhenTheOldIsAFolder) {
  TempDir dir;
  fs::create_directory(dir.file("model.dat"));
  dir.write("model.dat/inside", "x");
  const std::string from = temporary_beside(dir.file("model.dat"), kNew);
  EXPECT_FALSE(platform::replace(from, dir.file("model.dat")));
  EXPECT_EQ(read_file(from), kNew);
  EXPECT_EQ(read_file(dir.file("model.dat/inside")), "x");
}

// A reader that opens the name while it is replaced again and again finds one of the two
// files, whole, every time: never no file, never one cut short or of both. Windows refuses to
// replace a file while it is open; the replacing then waits for the reader's pause, and each
// refusal leaves both files whole.
TEST(ReplaceWhileRead, ReaderFindsTheOldOrTheNewWhole) {
  TempDir dir;
  const std::string to = dir.write("model.dat", kOld);
  std::atomic<bool> done{false};
  std::atomic<int> reads{0};
  std::vector<std::string> wrong;
  std::thread reader([&] {
    while (!done) {
      platform::File file = platform::open_read(to);
      if (!file.valid()) {
        wrong.push_back("cannot open: " + platform::last_error());
        if (wrong.size() > 100) return;
        continue;
      }
      std::string got;
      char buf[1 << 14];
      for (int64_t n; (n = platform::read(file, buf, sizeof buf)) > 0;)
        got.append(buf, static_cast<size_t>(n));
      platform::close(file);
      ++reads;
      if (got != kOld && got != kNew) wrong.push_back("read " + std::to_string(got.size()));
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  int replaced = 0;
  for (int k = 0; k < 100; ++k) {
    const std::string& content = k % 2 ? kOld : kNew;
    const std::string from = temporary_beside(to, content);
    for (int attempt = 0; attempt < 1000; ++attempt) {
      if (platform::replace(from, to)) {
        ++replaced;
        break;
      }
      if (read_file(from) != content) break;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  done = true;
  reader.join();
  EXPECT_EQ(replaced, 100);
  EXPECT_GT(reads, 0);
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " wrong reads, the first: " << wrong.front();
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"model.dat"});
}

// ---- one file, two names ------------------------------------------------------------------

struct NamePair {
  const char* name;
  // Makes the files in dir; gives the two names to compare, or the reason it cannot here.
  std::function<std::optional<std::string>(const TempDir& dir, std::string* a, std::string* b)>
      make;
  bool same;
};

void PrintTo(const NamePair& c, std::ostream* out) {
  *out << c.name;
}

std::vector<NamePair> name_pairs() {
  return {
      {"SameSpelling",
       [](const TempDir& d, std::string* a, std::string* b) -> std::optional<std::string> {
         *a = *b = d.write("deck.dat", "x");
         return std::nullopt;
       },
       true},
      {"ThroughDotAndDotDot",
       [](const TempDir& d, std::string* a, std::string* b) -> std::optional<std::string> {
         fs::create_directory(d.file("sub"));
         *a = d.write("deck.dat", "x");
         *b = (d.path() / "sub" / ".." / "." / "deck.dat").string();
         return std::nullopt;
       },
       true},
      {"HardLink",
       [](const TempDir& d, std::string* a, std::string* b) {
         *a = d.write("deck.dat", "x");
         *b = d.file("other.dat");
         return make_hard_link(*a, *b);
       },
       true},
      {"SymbolicLink",
       [](const TempDir& d, std::string* a, std::string* b) {
         *a = d.write("deck.dat", "x");
         *b = d.file("link.dat");
         return make_symlink(*a, *b);
       },
       true},
      {"CopyOfTheSameBytes",
       [](const TempDir& d, std::string* a, std::string* b) -> std::optional<std::string> {
         *a = d.write("deck.dat", "x");
         *b = d.write("copy.dat", "x");
         return std::nullopt;
       },
       false},
      {"SameNameInAnotherFolder",
       [](const TempDir& d, std::string* a, std::string* b) -> std::optional<std::string> {
         fs::create_directory(d.file("sub"));
         *a = d.write("deck.dat", "x");
         *b = d.write("sub/deck.dat", "x");
         return std::nullopt;
       },
       false},
#ifdef _WIN32
      {"LetterCaseOnWindows",
       [](const TempDir& d, std::string* a, std::string* b) -> std::optional<std::string> {
         *a = d.write("deck.dat", "x");
         *b = d.file("DECK.Dat");
         return std::nullopt;
       },
       true},
      {"ForwardSlashesOnWindows",
       [](const TempDir& d, std::string* a, std::string* b) -> std::optional<std::string> {
         *a = d.write("deck.dat", "x");
         *b = fs::path(*a).generic_string();
         return std::nullopt;
       },
       true},
      {"LongFormOnWindows",
       [](const TempDir& d, std::string* a, std::string* b) {
         *a = d.write("deck.dat", "x");
         *b = long_form(*a);
         return std::optional<std::string>();
       },
       true},
#endif
  };
}

class SameFile : public testing::TestWithParam<NamePair> {};

TEST_P(SameFile, IsTheSystemsIdentityNotTheName) {
  const NamePair& c = GetParam();
  TempDir dir;
  std::string a, b;
  if (std::optional<std::string> cannot = c.make(dir, &a, &b)) GTEST_SKIP() << *cannot;
  std::optional<platform::FileId> id_a = platform::file_id(a), id_b = platform::file_id(b);
  ASSERT_TRUE(id_a && id_b) << platform::last_error();
  EXPECT_EQ(*id_a == *id_b, c.same) << a << "\n" << b;
  // An open file is the file its name leads to.
  platform::File file = platform::open_read(b);
  ASSERT_TRUE(file.valid());
  std::optional<platform::FileId> id_open = platform::file_id(file);
  platform::close(file);
  ASSERT_TRUE(id_open);
  EXPECT_EQ(*id_open == *id_a, c.same);
  EXPECT_EQ(*id_open, *id_b);
}

INSTANTIATE_TEST_SUITE_P(Table, SameFile, testing::ValuesIn(name_pairs()),
                         [](const testing::TestParamInfo<NamePair>& info) {
                           return std::string(info.param.name);
                         });

// A name that another file has taken since is that other file: what was open under it is not.
TEST(SameFileOverTime, ANameReplacedSinceIsAnotherFile) {
  TempDir dir;
  const std::string name = dir.write("deck.dat", kOld);
  platform::File file = platform::open_read(name);
  ASSERT_TRUE(file.valid());
  std::optional<platform::FileId> before = platform::file_id(file);
  platform::close(file);
  ASSERT_TRUE(platform::replace(temporary_beside(name, kNew), name)) << platform::last_error();
  std::optional<platform::FileId> after = platform::file_id(name);
  ASSERT_TRUE(before && after);
  EXPECT_NE(*before, *after);
}

TEST(SameFileOverTime, NoFileHasNoIdentity) {
  TempDir dir;
  EXPECT_FALSE(platform::file_id(dir.file("missing.dat")));
}

// ---- where an output goes -----------------------------------------------------------------

struct OutputThroughLinks {
  const char* name;
  // Makes the files and links in dir; gives the output's name and the file it must lead to.
  std::function<std::optional<std::string>(const TempDir& dir, std::string* output,
                                           std::string* target)>
      make;
  bool is_link;  // whether the output's own name is a link, to stay one
};

void PrintTo(const OutputThroughLinks& c, std::ostream* out) {
  *out << c.name;
}

std::vector<OutputThroughLinks> outputs_through_links() {
  return {
      {"PlainFile",
       [](const TempDir& d, std::string* output,
          std::string* target) -> std::optional<std::string> {
         *output = *target = d.write("model.dat", kOld);
         return std::nullopt;
       },
       false},
      {"LinkToAFile",
       [](const TempDir& d, std::string* output, std::string* target) {
         *target = d.write("model.dat", kOld);
         *output = d.file("link.dat");
         return make_symlink(*target, *output);
       },
       true},
      {"LinkToALink",
       [](const TempDir& d, std::string* output, std::string* target) {
         *target = d.write("model.dat", kOld);
         *output = d.file("second.dat");
         if (auto cannot = make_symlink(*target, d.file("first.dat"))) return cannot;
         return make_symlink(d.file("first.dat"), *output);
       },
       true},
      // A relative link leads from the folder the link is in, not from the current one.
      {"RelativeLinkInAnotherFolder",
       [](const TempDir& d, std::string* output, std::string* target) {
         fs::create_directory(d.file("sub"));
         *target = d.write("sub/model.dat", kOld);
         *output = d.file("sub/link.dat");
         return make_symlink("model.dat", *output);
       },
       true},
#ifdef _WIN32
      // The form of name that a link's target is given in.
      {"LongFormOnWindows",
       [](const TempDir& d, std::string* output,
          std::string* target) -> std::optional<std::string> {
         *target = d.write("model.dat", kOld);
         *output = long_form(*target);
         return std::nullopt;
       },
       false},
#endif
  };
}

class OutputPlaceThroughLinks : public testing::TestWithParam<OutputThroughLinks> {};

// The model is made beside the file the links lead to and put in its place there: the links
// stay links, and every one of them now leads to the new model.
TEST_P(OutputPlaceThroughLinks, IsWhereTheLinksLeadAndTheLinksStay) {
  const OutputThroughLinks& c = GetParam();
  TempDir dir;
  std::string output, target;
  if (std::optional<std::string> cannot = c.make(dir, &output, &target)) GTEST_SKIP() << *cannot;
  const std::vector<std::string> names_before = names_in(dir.path());
  std::optional<platform::OutputPlace> place = platform::output_place(output);
  ASSERT_TRUE(place) << platform::last_error();
  EXPECT_EQ(platform::file_id(place->name), platform::file_id(target)) << place->name;
  const std::string temp = temporary_beside(place->name, kNew);
  EXPECT_EQ(platform::file_id(fs::path(temp).parent_path().string()),
            platform::file_id(fs::path(target).parent_path().string()))
      << temp;
  ASSERT_TRUE(platform::replace(temp, place->name)) << platform::last_error();
  EXPECT_EQ(read_file(output), kNew);
  EXPECT_EQ(read_file(target), kNew);
  EXPECT_EQ(fs::is_symlink(output), c.is_link);
  EXPECT_EQ(names_in(dir.path()), names_before);
}

INSTANTIATE_TEST_SUITE_P(Table, OutputPlaceThroughLinks, testing::ValuesIn(outputs_through_links()),
                         [](const testing::TestParamInfo<OutputThroughLinks>& info) {
                           return std::string(info.param.name);
                         });

// A link that leads nowhere yet leads to where the new file is to be made.
TEST(OutputPlaceThroughALink, ThatLeadsNowhereYetIsItsTarget) {
  TempDir dir;
  const std::string target = dir.file("model.dat"), link = dir.file("link.dat");
  if (std::optional<std::string> cannot = make_symlink(target, link)) GTEST_SKIP() << *cannot;
  std::optional<platform::OutputPlace> place = platform::output_place(link);
  ASSERT_TRUE(place) << platform::last_error();
  ASSERT_TRUE(platform::replace(temporary_beside(place->name, kNew), place->name))
      << platform::last_error();
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(read_file(target), kNew);
}

struct RefusedOutput {
  const char* name;
  std::function<std::optional<std::string>(const TempDir& dir, std::string* output)> make;
};

void PrintTo(const RefusedOutput& c, std::ostream* out) {
  *out << c.name;
}

std::vector<RefusedOutput> refused_outputs() {
  return {
      {"Folder",
       [](const TempDir& d, std::string* output) -> std::optional<std::string> {
         fs::create_directory(*output = d.file("model.dat"));
         return std::nullopt;
       }},
      {"LinkToAFolder",
       [](const TempDir& d, std::string* output) {
         fs::create_directory(d.file("folder"));
         *output = d.file("model.dat");
         return make_symlink(d.file("folder"), *output);
       }},
      {"LinksInALoop",
       [](const TempDir& d, std::string* output) {
         *output = d.file("model.dat");
         if (auto cannot = make_symlink(d.file("other.dat"), *output)) return cannot;
         return make_symlink(*output, d.file("other.dat"));
       }},
  };
}

class OutputPlaceRefused : public testing::TestWithParam<RefusedOutput> {};

TEST_P(OutputPlaceRefused, NothingIsMadeOrChanged) {
  const RefusedOutput& c = GetParam();
  TempDir dir;
  std::string output;
  if (std::optional<std::string> cannot = c.make(dir, &output)) GTEST_SKIP() << *cannot;
  const std::vector<std::string> names_before = names_in(dir.path());
  EXPECT_FALSE(platform::output_place(output));
  EXPECT_FALSE(platform::last_error().empty());
  EXPECT_EQ(names_in(dir.path()), names_before);
}

INSTANTIATE_TEST_SUITE_P(Table, OutputPlaceRefused, testing::ValuesIn(refused_outputs()),
                         [](const testing::TestParamInfo<RefusedOutput>& info) {
                           return std::string(info.param.name);
                         });

// An existing file keeps its own permissions, also when it is reached through a link.
TEST(OutputPlaceMode, IsTheTargetsOwn) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows keeps no permission bits: a new file takes its folder's";
#else
  TempDir dir;
  const std::string target = dir.write("model.dat", kOld), link = dir.file("link.dat");
  fs::permissions(target, fs::perms(0640));
  if (std::optional<std::string> cannot = make_symlink(target, link)) GTEST_SKIP() << *cannot;
  std::optional<platform::OutputPlace> place = platform::output_place(link);
  ASSERT_TRUE(place);
  EXPECT_EQ(place->mode, 0640u);
#endif
}

}  // namespace
}  // namespace zemb::test
