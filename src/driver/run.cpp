// The program's entry: banner, pool, switches, the phases in their order, chaining.
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <new>
#include <utility>

#include "driver/command_line.h"
#include "platform/platform.h"
#include "zemb.h"

namespace zemb {

namespace {

const char kVersion[] = "ZEMB (Make Lumora input file)- 21-MAY-93  Ver 3.10-S";
const char kVersion1[] = "ZETHM (Make Lumora thermal input file)- 21-MAY-93  Ver 3.10-S";
const char kDate[] = "1989-1993";

const char kUsage[] =
    "Usage: zemb [/l | /s] [/c] [--output MODEL] [--] [deck | -]\n"
    "       zethm [/l | /s] [/c] [--output MODEL] [--] [deck | -]\n"
    "       zemb --check [/l | /s] deck...\n"
    "       zemb --echo[=all] [/l | /s] deck...\n"
    "\n"
    "Translates a TEVRA FEA input deck into a Lumora model file. The model file takes the\n"
    "deck's name with the extension .ltt (NDYN 10, 11), .let (NDYN 40, 41) or .lst.\n"
    "Without a deck name the program asks for one.\n"
    "\n"
    "Switches (\"/\" or \"-\", any case; only the first letter counts):\n"
    "  /l   long (32-bit) records; a free-format deck always gets them\n"
    "  /s   short (16-bit) records, the default\n"
    "  /c   start tarvox.exe (or tarvo.exe) on the model file afterwards\n"
    "Options:\n"
    "  --output MODEL, --output=MODEL\n"
    "         write the model file MODEL, whatever the deck's name and NDYN\n"
    "  -      as the deck: read it from standard input; needs --output, and so does a deck\n"
    "         under /dev or /proc (/dev/stdin, a process substitution)\n"
    "  --     the arguments after it are decks, whatever they begin with\n"
    "  --check (-check, /check)   read the decks, report every problem, write nothing;\n"
    "         status 1 when any deck has one\n"
    "  --echo (-echo, /echo)      list every card of the decks as read, with its problems;\n"
    "         --echo=all lists long runs of cards whole\n"
    "  --help (-h, -?, /?), --version   this text, or the version, as the only argument\n"
    "The words check and echo count whole, in any case; -chk is /c. An argument that begins\n"
    "with \"/\" and holds another \"/\" is a path, never a switch.\n"
    "A translation takes one deck: further names are ignored (and named on standard error).\n"
    "\n"
    "Environment:\n"
    "  TEVD      handed to tarvox.exe after \"/D\" when chaining\n"
    "  NO_COLOR  when set and not empty: no colour sequences on a terminal (nor with\n"
    "            TERM=dumb)\n"
    "\n"
    "Exit status: 0 after a translation or an empty answer to the prompt, 1 after an error,\n"
    "the chained program's status when it was started.\n";

// The Unix and the DOS ways of asking for help, besides the long option.
bool is_help(const std::string& arg) {
  return arg == "--help" || arg == "-h" || arg == "-?" || arg == "/?";
}

// The model file's name cut at the first full stop of its own name, for the chained program.
std::string base_name(const std::string& name) {
  size_t file = name.find_last_of(platform::path_separators());
  file = file == std::string::npos ? 0 : file + 1;
  size_t dot = name.find('.', file);
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// Changes ASCII letters only, whatever the locale; all other bytes pass unchanged.
std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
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

// The translation's configuration: the host's hooks, the model's name and the record width.
RunConfig translation_config(const Host& host, const CommandLine& cl) {
  RunConfig config = host_config(host);
  config.model_name = cl.output.value_or("");
  config.long_records = cl.out_long;
  return config;
}

// The exit status of a translation that runs to its end.
int translate(Run& run, const CommandLine& cl) {
  show_banner(run);
  run.membuf = getmem(run, &run.memsize);
  showmem(run, run.memsize);

  for (size_t k = 1; k < cl.names.size(); ++k)
    note_err(run, "one deck per run; '" + cl.names[k] + "' ignored");

  doluhdr(run, cl.names.empty() ? nullptr : cl.names[0].c_str());
  donodes(run);
  dogroups(run);
  doloads(run);
  redohdr(run, run.mhdr, run.con, run.fname);
  run.host.release(run.membuf);
  run.membuf = nullptr;

  std::string base = base_name(run.fname);
  for (int k = 0; k < cl.chains; ++k) chain(run, base);
  // The end of a whole run is told without unwinding: nothing above needs it, and where the
  // program is linked statically the first exception has the whole program's unwind tables
  // sorted.
  return closing_lines(run, 0);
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

RunConfig host_config(const Host& host) {
  RunConfig config;
  config.model_write_limit = host.model_write_limit;
  config.reread_nodal_cards = host.reread_nodal_cards;
  config.kept_nodes_readable = host.kept_nodes_readable;
  config.readers_only = host.readers_only;
  return config;
}

Run::Run(Host& h) : Run(h, host_config(h)) {}

Run::Run(Host& h, RunConfig c) : host(h), config(std::move(c)), con(h) {
  readers_only = config.readers_only;
  out_long = config.long_records;
}

// A phase that throws leaves membuf set, and the pool is then released here during unwinding.
Run::~Run() {
  if (membuf) host.release(membuf);
}

bool wants_color(bool out_is_tty, std::string_view no_color, std::string_view term) {
  return out_is_tty && no_color.empty() && term != "dumb";
}

namespace {

// A pipe deck that could not be kept ends the run as a system's failure does: its reason on
// standard error and the abort report, never a fault of the deck.
void deck_copy_lost(Run& run, const DeckCopyLost& lost) {
  run.con.put("\a\a   Cannot keep the input file read from a pipe\n");
  note_err(run, lost.text);
  fail(run);
}

int translate_and_clean_up(Host& host, const CommandLine& cl) {
  int status = 1;
  Run run(host, translation_config(host, cl));
  try {
    try {
      status = translate(run, cl);
    } catch (const DeckCopyLost& lost) {
      deck_copy_lost(run, lost);
    }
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
    if (host.argv.size() == 2 && (is_help(host.argv[1]) || host.argv[1] == "--version")) {
      std::string text =
          is_help(host.argv[1]) ? std::string(kUsage) : std::string("zemb ") + ZEMB_VERSION + "\n";
      if (host.write_out)
        host.write_out(text);
      else
        platform::write_stdout(text);
      return 0;
    }
    const CommandLine cl = parse_command_line(host.argv);
    if (!cl.error.empty()) {
      write_error(host, "zemb: " + cl.error + " (zemb --help tells how)\n");
      return 1;
    }
    if (cl.mode != DeckMode::kTranslate) return run_deck_mode(host, cl);
    return translate_and_clean_up(host, cl);
  } catch (const std::bad_alloc&) {
    // Unwinding the run has removed the temporary model file and written out the console;
    // what is left to do must not need memory.
    write_error(host, "zemb: out of memory\n");
    return 1;
  }
}

Host process_host(int argc, char** argv) {
  Host host;
  host.argv = platform::arguments(argc, argv);
  host.read_line = []() -> std::optional<std::string> {
    std::string line;
    if (!std::getline(std::cin, line)) {
      if (line.empty()) return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  };
  host.out_is_tty = platform::stdout_is_terminal();
  platform::ConsoleColor color =
      wants_color(host.out_is_tty, platform::getenv("NO_COLOR").value_or(""),
                  platform::getenv("TERM").value_or(""))
          ? platform::console_color()
          : platform::ConsoleColor::none;
  host.use_color = color != platform::ConsoleColor::none;
  if (color == platform::ConsoleColor::calls) host.set_color = platform::set_console_color;
  host.getenv = platform::getenv;
  host.now = [] { return static_cast<int64_t>(std::time(nullptr)); };
  host.alloc = [](size_t n) { return std::malloc(n); };
  host.release = [](void* p) { std::free(p); };
  host.exec = platform::start_next;
  return host;
}

}  // namespace zemb
