// What differs on Windows: names with drive letters, backslashes and characters beyond ASCII,
// the model replacing an earlier one, the console in text mode, and /c starting the next
// program as a child with its arguments quoted. The built program runs as a child process
// where only a process shows the difference.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>

#include "support/harness.h"

namespace zemb::test {
namespace {

namespace fs = std::filesystem;

const char kDeck[] = "NAMES\n    0    0    1    0  0 0\n0 0 0 0 0 0 0 0 0 0 0 0 0 0\n\n\n";

std::wstring wide(const std::string& utf8) {
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

// Every line feed as CR LF, as a DOS program's console in text mode wrote it.
std::string crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

// The names in a folder, sorted, as UTF-8.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    std::u8string name = e.path().filename().u8string();
    names.emplace_back(name.begin(), name.end());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The current folder for one test, given back at its end.
class InFolder {
 public:
  explicit InFolder(const fs::path& dir) : before_(fs::current_path()) { fs::current_path(dir); }
  ~InFolder() { fs::current_path(before_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  fs::path before_;
};

// An environment variable of this process, and so of its children, for one test.
class SetEnv {
 public:
  SetEnv(const wchar_t* name, const std::optional<std::wstring>& value) : name_(name) {
    wchar_t old[32768];
    DWORD n = GetEnvironmentVariableW(name, old, 32768);
    if (n > 0 && n < 32768) before_ = std::wstring(old, n);
    SetEnvironmentVariableW(name, value ? value->c_str() : nullptr);
  }
  ~SetEnv() { SetEnvironmentVariableW(name_, before_ ? before_->c_str() : nullptr); }
  SetEnv(const SetEnv&) = delete;
  SetEnv& operator=(const SetEnv&) = delete;

 private:
  const wchar_t* name_;
  std::optional<std::wstring> before_;
};

struct ChildRun {
  DWORD status = 0;
  std::string out;  // standard output and error, as bytes
};

// Starts program with the command line given after its own name, in dir, with standard input
// from NUL (or the file given) and standard output and error into one file; waits for its end.
ChildRun run_child(const fs::path& program, const fs::path& dir, const std::wstring& args,
                   const fs::path& input = L"NUL") {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  fs::path out_name = dir / "console.out";
  HANDLE out = CreateFileW(out_name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  HANDLE in = CreateFileW(input.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                          OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = out;
  std::wstring line = L"\"" + program.wstring() + L"\" " + args;
  PROCESS_INFORMATION process{};
  ChildRun result;
  if (CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, dir.c_str(),
                     &startup, &process)) {
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &result.status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  } else {
    result.status = 0xdead;
  }
  CloseHandle(out);
  CloseHandle(in);
  result.out = read_file(out_name.string());
  fs::remove(out_name);
  return result;
}

fs::path built(const char* name) {
  return fs::absolute(fs::path(name)).make_preferred();
}

// ---- names ------------------------------------------------------------------------------------

struct NameCase {
  const char* deck;   // as given on the command line, below the test's folder
  const char* model;  // as the program names it
};

class WindowsNames : public ::testing::TestWithParam<NameCase> {};

// The model takes the deck's name cut at the first full stop of the file's own name, which
// starts after the last '/', '\' or the ':' of a drive; a full stop in a folder's name stays.
TEST_P(WindowsNames, ModelNameFollowsTheDecksOwnName) {
  TempDir dir;
  InFolder here(dir.path());
  const std::string drive = dir.path().root_name().string();  // "C:"
  auto named = [&](std::string text) {
    for (size_t at; (at = text.find("<d>")) != std::string::npos;) text.replace(at, 3, drive);
    return text;
  };
  const std::string deck = named(GetParam().deck), model = named(GetParam().model);
  fs::create_directories(dir.path() / "sub.d");
  dir.write(deck.substr(deck.find(':') + 1), kDeck);  // the same file, from the folder
  Outcome r = run_zemb({deck});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("** Output file name   = " + model + "\n"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::is_regular_file(model)) << model;
}

INSTANTIATE_TEST_SUITE_P(DriveLettersAndBackslashes, WindowsNames,
                         ::testing::Values(NameCase{"<d>deck.dat", "<d>deck.lst"},
                                           NameCase{"<d>deck", "<d>deck.lst"},
                                           NameCase{"<d>sub.d\\deck.a.dat", "<d>sub.d\\deck.lst"},
                                           NameCase{"sub.d\\deck", "sub.d\\deck.lst"},
                                           NameCase{"sub.d/deck.dat", "sub.d/deck.lst"},
                                           NameCase{".\\sub.d\\deck.x", ".\\sub.d\\deck.lst"}),
                         [](const ::testing::TestParamInfo<NameCase>& info) {
                           std::string name = info.param.deck;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// UTF-8 inside, UTF-16 at the system: a deck named beyond ASCII gives a model of that name,
// from the command line of a process as much as in-process.
TEST(WindowsFiles, NamesBeyondAscii) {
  TempDir dir;
  const std::string stem =
      "Pr\xc3\xbc"
      "fung-\xe6\xa2\x81";  // "Prüfung-梁"
  const fs::path deck = dir.path() / fs::path(std::u8string(stem.begin(), stem.end()) + u8".dat");
  std::ofstream(deck, std::ios::binary) << kDeck;
  const std::u8string deck8 = deck.u8string();
  Outcome r = run_zemb({std::string(deck8.begin(), deck8.end())});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{stem + ".dat", stem + ".lst"}));

  fs::remove(dir.path() / fs::path(std::u8string(stem.begin(), stem.end()) + u8".lst"));
  ChildRun child = run_child(built(ZEMB_BINARY), dir.path(), L"\"" + wide(stem) + L".dat\"");
  EXPECT_EQ(child.status, 0u) << child.out;
  EXPECT_NE(child.out.find("** Output file name   = " + stem + ".lst\r\n"), std::string::npos)
      << child.out;
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{stem + ".dat", stem + ".lst"}));
}

// ---- the model file ---------------------------------------------------------------------------

// An earlier model is replaced whole, with no temporary file left beside it; one that may not
// be written (read-only) is left as it was and the run ends with the open failure.
TEST(WindowsFiles, ModelReplacesAnEarlierOne) {
  TempDir dir;
  const std::string deck = dir.write("m.dat", kDeck);
  const std::string model = dir.write("m.lst", std::string(5000, 'e'));
  Outcome r = run_zemb({deck});
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string bytes = read_file(model);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x40\x00\x14\x00", 4));  // length, version
  EXPECT_LT(bytes.size(), 5000u);
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"m.dat", "m.lst"}));

  // Run again over the model just written: the same bytes, again with nothing left over.
  ASSERT_EQ(run_zemb({deck}).status, 0);
  EXPECT_EQ(read_file(model), bytes);
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"m.dat", "m.lst"}));

  ASSERT_TRUE(SetFileAttributesW(wide(model).c_str(), FILE_ATTRIBUTE_READONLY));
  Outcome refused = run_zemb({deck});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.out.find("\a\a   Cannot open output file\n"), std::string::npos) << refused.out;
  EXPECT_EQ(read_file(model), bytes);
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"m.dat", "m.lst"}));
  SetFileAttributesW(wide(model).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// ---- the console ------------------------------------------------------------------------------

// The console in text mode: each line feed goes out as CR LF, the CR that ends a countdown
// line stays a lone CR; the model file is binary all the same.
TEST(WindowsConsole, TextModeLineEnds) {
  TempDir dir;
  std::string deck = "COUNT\n20,0,1\n";
  for (int n = 1; n <= 20; ++n) deck += std::to_string(n) + " 0 0 0 0 0 0 1 2 3 0 0 0 0\n";
  deck += "0\n\n\n";
  dir.write("count.dat", deck);
  ChildRun child = run_child(built(ZEMB_BINARY), dir.path(), L"count.dat");
  ASSERT_EQ(child.status, 0u) << child.out;
  const std::string model = read_file(dir.file("count.lst"));

  // The same run in-process, its console text with bare line feeds: only the line ends and
  // the elapsed time may differ.
  InFolder here(dir.path());
  Outcome r = run_zemb({"count.dat"});
  ASSERT_EQ(r.status, 0);
  const std::regex elapsed("elapsed time = +[0-9.]+ minutes");
  EXPECT_EQ(std::regex_replace(child.out, elapsed, "elapsed time = T minutes"),
            std::regex_replace(crlf(r.out), elapsed, "elapsed time = T minutes"));
  EXPECT_EQ(child.out.substr(0, crlf(zemb_banner()).size()), crlf(zemb_banner()));
  EXPECT_NE(child.out.find("   20 nodes remaining\r   20 \r   10 \r"), std::string::npos)
      << child.out;
  EXPECT_EQ(std::regex_search(child.out, std::regex("[^\r]\n")), false);
  EXPECT_EQ(read_file(dir.file("count.lst")), model);
}

// "-" reads the deck from standard input, here a file, and the model takes the name given.
TEST(WindowsFiles, DeckFromStandardInput) {
  TempDir dir;
  dir.write("input.txt", kDeck);
  ChildRun named =
      run_child(built(ZEMB_BINARY), dir.path(), L"--output m.lst -", dir.path() / "input.txt");
  ASSERT_EQ(named.status, 0u) << named.out;
  ChildRun plain = run_child(built(ZEMB_BINARY), dir.path(), L"input.txt");
  ASSERT_EQ(plain.status, 0u) << plain.out;
  EXPECT_EQ(read_file(dir.file("m.lst")), read_file(dir.file("input.lst")));

  ChildRun unnamed = run_child(built(ZEMB_BINARY), dir.path(), L"-", dir.path() / "input.txt");
  EXPECT_EQ(unnamed.status, 1u);
  EXPECT_NE(unnamed.out.find("zemb: the deck '-' is standard input: name the model file with "
                             "--output MODEL"),
            std::string::npos)
      << unnamed.out;
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"input.lst", "input.txt", "m.lst"}));
}

// ---- chaining ---------------------------------------------------------------------------------

// The next program's place: first on PATH, then the system's own folders, never the current
// folder.
class Chain : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir.path() / "bin");
    dir.write("my deck.dat", kDeck);
  }
  void install(const char* name) {
    fs::copy_file(built(FAKE_NEXT_BINARY), dir.path() / "bin" / name,
                  fs::copy_options::overwrite_existing);
  }
  ChildRun run(const std::wstring& args, const std::optional<std::wstring>& tevd) {
    wchar_t system[MAX_PATH];
    UINT n = GetSystemDirectoryW(system, MAX_PATH);
    SetEnv path(L"PATH", (dir.path() / "bin").wstring() + L";" + std::wstring(system, n));
    SetEnv tevd_env(L"TEVD", tevd);
    return run_child(built(ZEMB_BINARY), dir.path(), args);
  }
  std::string args_of(const char* name) { return read_file(dir.file(name)); }
  TempDir dir;
};

TEST_F(Chain, NameWithBlanksAndQuotesArrivesWhole) {
  install("tarvox.exe");
  install("tarvo.exe");
  // Blanks, quotes and backslashes before a quote and at the end: each a trap of its own.
  const std::string tevd = "C:\\TEVRA dir\\\"q\"\\ end\\";
  ChildRun child = run(L"/c \"my deck.dat\"", wide(tevd));
  EXPECT_EQ(child.status, 7u) << child.out;
  EXPECT_EQ(args_of("tarvox.exe.args"), "my deck\n/C\n/D" + tevd + "\n");
  EXPECT_FALSE(file_exists(dir.file("tarvo.exe.args")));
  // The model was complete before the next program started.
  EXPECT_TRUE(file_exists(dir.file("my deck.lst")));
  EXPECT_NE(child.out.find("** Output file name   = my deck.lst\r\n** Total elapsed time ="),
            std::string::npos)
      << child.out;
}

TEST_F(Chain, WithoutTevdTheFourthArgumentIsEmpty) {
  install("tarvox.exe");
  ChildRun child = run(L"-C \"my deck.dat\"", std::nullopt);
  EXPECT_EQ(child.status, 7u) << child.out;
  EXPECT_EQ(args_of("tarvox.exe.args"), "my deck\n/C\n\n");
}

TEST_F(Chain, FallsBackToTarvoThenEndsNormally) {
  install("tarvo.exe");
  ChildRun child = run(L"/c \"my deck.dat\"", std::nullopt);
  EXPECT_EQ(child.status, 7u) << child.out;
  EXPECT_EQ(args_of("tarvo.exe.args"), "my deck\n/C\n");

  // Neither on PATH, one in the current folder, which is not searched: the elapsed time is
  // printed twice and the run ends with 0.
  fs::rename(dir.path() / "bin" / "tarvo.exe", dir.path() / "tarvox.exe");
  fs::remove(dir.file("tarvo.exe.args"));
  ChildRun alone = run(L"/c \"my deck.dat\"", std::nullopt);
  EXPECT_EQ(alone.status, 0u) << alone.out;
  EXPECT_FALSE(file_exists(dir.file("tarvox.exe.args")));
  size_t first = alone.out.find("** Total elapsed time");
  ASSERT_NE(first, std::string::npos) << alone.out;
  EXPECT_NE(alone.out.find("** Total elapsed time", first + 1), std::string::npos) << alone.out;
}

}  // namespace
}  // namespace zemb::test
