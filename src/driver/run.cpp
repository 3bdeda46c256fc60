// The program's entry: banner, pool, switches, the phases in their order, chaining.
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <new>

#include "platform/platform.h"
#include "zemb.h"

namespace zemb {

namespace {

const char kVersion[] = "ZEMB (Make Lumora input file)- 21-MAY-93  Ver 3.10-S";
const char kVersion1[] = "ZETHM (Make Lumora thermal input file)- 21-MAY-93  Ver 3.10-S";
const char kDate[] = "1989-1993";

const char kUsage[] =
    "Usage: zemb [/l | /s] [/c] [deck]\n"
    "       zethm [/l | /s] [/c] [deck]\n"
    "\n"
    "Translates a TEVRA FEA input deck into a Lumora model file. The model file takes the\n"
    "deck's name with the extension .ltt (NDYN 10, 11), .let (NDYN 40, 41) or .lst.\n"
    "Without a deck name the program asks for one.\n"
    "\n"
    "Switches (\"/\" or \"-\", any case; only the first letter counts):\n"
    "  /l   long (32-bit) records; a free-format deck always gets them\n"
    "  /s   short (16-bit) records, the default\n"
    "  /c   start tarvox.exe (or tarvo.exe) on the model file afterwards\n"
    "  --help (-h, -?, /?), --version   this text, or the version, as the only argument\n"
    "An argument that begins with \"/\" and holds another \"/\" is a path, never a switch.\n"
    "One deck per run: further names are ignored (and named on standard error).\n"
    "\n"
    "Environment:\n"
    "  TEVD      handed to tarvox.exe after \"/D\" when chaining\n"
    "  NO_COLOR  when set and not empty: no colour sequences on a terminal (nor with\n"
    "            TERM=dumb)\n"
    "\n"
    "Exit status: 0 after a translation or an empty answer to the prompt, 1 after an error,\n"
    "the chained program's status when it was started.\n";

// "/srv/x.dat" and "/sys/../x.dat" name files on this system; DOS switches never hold a slash.
bool is_path(const std::string& arg) {
  return arg.size() > 1 && arg[0] == '/' && arg.find('/', 1) != std::string::npos;
}

// keycmp() compares only as far as the two-character pattern goes, so "/long" and "-L" both match
// 'l'. The path test has to come first, or "/srv/x.dat" would count as /s.
bool is_switch(const std::string& arg, char letter) {
  if (is_path(arg)) return false;
  char slash[3] = {'/', letter, '\0'}, dash[3] = {'-', letter, '\0'};
  return keycmp(arg.c_str(), slash) || keycmp(arg.c_str(), dash);
}

// The Unix and the DOS ways of asking for help, besides the long option.
bool is_help(const std::string& arg) {
  return arg == "--help" || arg == "-h" || arg == "-?" || arg == "/?";
}

// Changes ASCII letters only, whatever the locale; all other bytes pass unchanged.
std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The model file's name cut at the first full stop of its own name, for the chained program.
std::string base_name(const std::string& name) {
  size_t file = name.find_last_of("/\\");
  file = file == std::string::npos ? 0 : file + 1;
  // Searching from the start of the file's own name leaves dots in directories alone:
  // "/a.b/run.v2.lst" gives "/a.b/run".
  size_t dot = name.find('.', file);
  return dot == std::string::npos ? name : name.substr(0, dot);
}

void show_banner(Run& run) {
  // The whole name as started, path included, as DOS handed it: upper case.
  std::string prog = upper(run.host.argv.empty() ? std::string() : run.host.argv[0]);
  // Both tests look at the whole path, so a path holding both words shows two banners and a
  // renamed program shows none.
  if (prog.find("ZEMB") != std::string::npos) copyright(run, kVersion, kDate);
  if (prog.find("ZETHM") != std::string::npos) copyright(run, kVersion1, kDate);
}

// quit() returns for 512, so this goes on after the elapsed time is printed. tarvo.exe is tried
// when the exec of tarvox.exe comes back.
void chain(Run& run, const std::string& base) {
  quit(run, 512);
  // Buffered text has to be out before another program may take over.
  run.con.flush();
  if (is386()) {
    std::string d;
    // Without TEVD, d stays empty and is still handed over as the last argument.
    if (auto tevd = run.host.getenv("TEVD")) d = "/D" + *tevd;
    run.host.exec("tarvox.exe", {"tarvox.exe", base, "/C", d});
  }
  run.host.exec("tarvo.exe", {"tarvo.exe", base, "/C"});
}

// Ends by throwing RunEnd, at the latest from the quit() in its last line, so a successful run
// also reaches its caller through the catch there.
void translate(Run& run) {
  show_banner(run);
  run.membuf = getmem(run, &run.memsize);
  showmem(run, run.memsize);

  const std::vector<std::string>& argv = run.host.argv;
  const char* filename = nullptr;
  // The later of /l and /s wins: "/l /s" leaves short records. /c is passed over here and looked
  // for again after the phases, and the first argument that is no switch names the deck.
  for (size_t k = 1; k < argv.size(); ++k) {
    if (is_switch(argv[k], 'l'))
      run.out_long = 1;
    else if (is_switch(argv[k], 's'))
      run.out_long = 0;
    else if (is_switch(argv[k], 'c'))
      continue;
    else if (!filename)
      filename = argv[k].c_str();
    else
      note_err(run, "one deck per run; '" + argv[k] + "' ignored");
  }

  doluhdr(run, filename);
  donodes(run);
  dogroups(run);
  doloads(run);
  redohdr(run);
  run.host.release(run.membuf);
  // Cleared so that ~Run() does not release the pool a second time when quit() throws.
  run.membuf = nullptr;

  std::string base = base_name(run.fname);
  for (size_t k = 1; k < argv.size(); ++k)
    if (is_switch(argv[k], 'c')) chain(run, base);
  quit(run, 0);
}

}  // namespace

// t is the pattern and ends at a blank or its terminator, while s may go on. A shorter s fails at
// its own terminator and is not read past it: "/" against "/l" gives 0. An empty pattern matches
// everything.
int16_t keycmp(const char* s, const char* t) {
  for (;; ++s, ++t) {
    if (*t == '\0' || *t == ' ') return 1;
    char a = *s, b = *t;
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
    if (a != b) return 0;
  }
}

Run::Run(Host& h) : host(h), con(h) {}

// A phase that throws leaves membuf set, and the pool is then released here during unwinding.
Run::~Run() {
  if (membuf) host.release(membuf);
}

bool wants_color(bool out_is_tty, std::string_view no_color, std::string_view term) {
  return out_is_tty && no_color.empty() && term != "dumb";
}

namespace {

// RunEnd is turned into the exit status here. std::bad_alloc is not caught and goes on to
// run_program(), with ~Run() called on the way.
int translate_and_clean_up(Host& host) {
  int status = 1;
  Run run(host);
  try {
    translate(run);
  } catch (const RunEnd& end) {
    status = end.status;
  }
  run.fpout.discard();
  run.con.flush();
  return status;
}

void write_error(Host& host, std::string_view text) {
  if (host.write_err)
    host.write_err(text);
  else
    platform::write_stderr(text);
}

}  // namespace

int run_program(Host& host) {
  try {
    // Help and version count only as the sole argument and are answered before a Run, and with it
    // a pool, exists.
    if (host.argv.size() == 2 && (is_help(host.argv[1]) || host.argv[1] == "--version")) {
      std::string text =
          is_help(host.argv[1]) ? std::string(kUsage) : std::string("zemb ") + ZEMB_VERSION + "\n";
      if (host.write_out)
        host.write_out(text);
      else
        platform::write_stdout(text);
      return 0;
    }
    // Holds a status only for --check or --echo with one deck; other command lines go on to a
    // translation.
    if (std::optional<int> status = run_deck_mode(host)) return *status;
    return translate_and_clean_up(host);
  } catch (const std::bad_alloc&) {
    // Unwinding the run has removed the temporary model file and written out the console;
    // what is left to do must not need memory.
    write_error(host, "zemb: out of memory\n");
    return 1;
  }
}

Host process_host(int argc, char** argv) {
  Host host;
  host.argv.assign(argv, argv + argc);
  host.read_line = []() -> std::optional<std::string> {
    std::string line;
    if (!std::getline(std::cin, line)) {
      // A last line without a newline still succeeds in getline, so a failure with nothing read
      // means the end of input.
      if (line.empty()) return std::nullopt;
    }
    // getline strips only the LF of a CR LF ending; a CR left behind would become part of the
    // answer.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  };
  host.out_is_tty = platform::stdout_is_terminal();
  host.use_color = wants_color(host.out_is_tty, platform::getenv("NO_COLOR").value_or(""),
                               platform::getenv("TERM").value_or(""));
  host.getenv = platform::getenv;
  host.now = [] { return static_cast<int64_t>(std::time(nullptr)); };
  // alloc and release are a pair: what malloc gave must go back through free, so replace both or
  // neither.
  host.alloc = [](size_t n) { return std::malloc(n); };
  host.release = [](void* p) { std::free(p); };
  host.exec = platform::start_next;
  return host;
}

}  // namespace zemb
