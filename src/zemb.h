// The state of one translation run and the entry points of its phases.
//
// A run is one pass of phases over the deck (doluhdr, donodes, dogroups, doloads, redohdr), all
// sharing the members of Run. Nothing else is mutable and global, so a test can run whole
// translations in-process, one after the other, with the console captured.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/checks.h"
#include "input/card_input.h"
#include "model/model_sink.h"
#include "model/records.h"
#include "pool/pool.h"
#include "run/run_config.h"

namespace zemb {

// What the outside world hands a run: arguments, console streams, environment, clock, the
// pool allocator and the way to start the next program. main() fills it from the process;
// tests fill it with captures and fakes.
struct Host {
  std::vector<std::string> argv;
  // One console line without its line feed, or nothing at end of input.
  std::function<std::optional<std::string>()> read_line;
  // Console output; standard output when not set.
  std::function<void(std::string_view)> write_out;
  bool out_is_tty = false;
  bool use_color = false;
  // Sets the console's colours (IBM PC numbers) where a terminal takes no colour sequences.
  std::function<void(int fg, int bg)> set_color;
  // Context lines for input messages; standard error when not set.
  std::function<void(std::string_view)> write_err;
  std::function<std::optional<std::string>(const char*)> getenv;
  std::function<int64_t()> now;  // calendar seconds
  std::function<void*(size_t)> alloc;
  std::function<void(void*)> release;
  // Test hook: the model file's writes fail once this many bytes have reached it.
  int64_t model_write_limit = -1;
  // Test hooks: the node pass reads every nodal card again, keeping nothing from the pass
  // before; or the records kept can be read back only up to this many.
  bool reread_nodal_cards = false;
  int64_t kept_nodes_readable = -1;
  // Test hook: every card is read by the field readers, none in place by their fast path.
  bool readers_only = false;
  // Replaces the process with the program; returns only when it cannot be started.
  std::function<void(const std::string& program, const std::vector<std::string>& args)> exec;
};

// The host's test hooks as the run's configuration; the command line adds the rest.
RunConfig host_config(const Host& host);

// Filled with the process's own streams, environment, clock and the platform's way of
// starting the next program.
Host process_host(int argc, char** argv);

// Whether the console gets colour sequences, from the values of NO_COLOR and TERM (empty when
// not set): only on a terminal, and not when NO_COLOR is set and not empty or TERM is "dumb".
bool wants_color(bool out_is_tty, std::string_view no_color, std::string_view term);

// Buffered console writer. Off a terminal it writes when its buffer is large or when flushed;
// on a terminal also when a tenth of a second has passed since the last write.
class Console {
 public:
  explicit Console(Host& host);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  void put(std::string_view text);
  // A text of at most kShortText bytes at text, which kShortText bytes from text may be read
  // past its end: the progress lines, one every ten cards of a deck, copied in without a call.
  static constexpr size_t kShortText = 16;
  void put_short(const char* text, size_t size) {
    if (muted_) return;
    std::memcpy(buf_.get() + used_, text, kShortText);
    used_ += size;
    if (used_ >= kFlushSize || host_.out_is_tty) maybe_flush();
  }
  void printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  void flush();
  // From now on the console text is dropped: a check or a listing of the deck has output of
  // its own.
  void mute() { muted_ = true; }

 private:
  // The buffer is written once it holds kFlushSize bytes; a short text always has room behind.
  static constexpr size_t kFlushSize = size_t{1} << 16;
  void append(const char* text, size_t size);
  void maybe_flush();
  Host& host_;
  bool muted_ = false;
  std::unique_ptr<char[]> buf_;
  size_t used_ = 0;  // always below kFlushSize between calls
  int64_t last_flush_ns_ = 0;
};

// Thrown by quit() to unwind a run; run_program() turns it into the exit status.
struct RunEnd {
  int status;
};

// The run is made of its parts: the card input is the one the readers are handed, the model
// sink the one the records are written to, the pool the one the tables are laid out in, the
// configuration the one no phase changes.
struct Run final : CardInput, ModelSink, Pool {
  // Configured by the host alone (the tests' runs), or by the command line as well.
  explicit Run(Host& host);
  Run(Host& host, RunConfig config);
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // Each member says which part of the program writes it.
  Host& host;              // the driver: what the program runs on
  const RunConfig config;  // the driver: fixed before the first card
  Console con;             // every phase writes to it; the driver flushes it

  std::string fname;  // header phase: the input file name, then the model file name

  int16_t in_long = 0;  // header phase: the deck is in free format

  LONG_MAIN_HDR mhdr{};    // header phase; counted on by the later phases; redohdr rewrites it
  LONG_FGROUP_HDR ghdr{};  // group phase, per group; the material phase adds its sizes
  LONG_ELFACTOR elfr{};    // group and material phases: a structural group's factor record
  LONG_TELFACTOR telf{};   // group and material phases: a thermal group's factor record
  char title[73]{};        // header phase

  int64_t sectimer = 0;  // driver: when the run began, for the elapsed time

  Checks checks;  // what the deck means: the phases feed it, check/ reports

  // show_countdown: the last countdown line, from which the next one, most often the number ten
  // below, is made by counting its digits down.
  struct CountdownLine {
    int32_t value = INT32_MIN;
    uint8_t size = 0;
    char text[2 * Console::kShortText]{};  // the console reads kShortText bytes of it
  } countdown;

  // What the card readers ask of the run.
  void console_put(std::string_view text) override { con.put(text); }
  void console_flush() override { con.flush(); }
  void write_stdout(std::string_view text) override;
  void write_stderr(std::string_view text) override;
  void quit_on_fault() override;
  int32_t nodes_declared() const override { return mhdr.nnodes; }

  // What the model sink asks of the run.
  void model_not_written() override;

  // What the pool asks of the run.
  void too_big_to_fit() override;
};

// ---- driver ---------------------------------------------------------------------------------
int run_program(Host& host);  // the whole program; returns the exit status
struct CommandLine;
// zemb --check DECK... and zemb --echo[=all] DECK...: each deck read in turn; the exit status.
int run_deck_mode(Host& host, const CommandLine& cl);
void quit(Run& run, int errlev);  // returns only for 512
// What quit writes, without the unwinding: the exit status (errlev itself for 512). A run that
// ends where its phases were called from ends this way.
int closing_lines(Run& run, int errlev);
[[noreturn]] void fail(Run& run);  // quit(2)
int16_t keycmp(const char* s, const char* t);
// "zemb: text\n" on standard error, after the console so far.
void note_err(Run& run, const std::string& text);
uint8_t* getmem(Run& run, int32_t* size);
void showmem(Run& run, int32_t memsize);
void copyright(Run& run, const char* vers, const char* date);
void textcolor(Run& run, int fg, int bg);
void savetime(Run& run);
// The countdown line of every tenth card; the test is inline, as it runs once a card.
void show_countdown(Run& run, int32_t i);
inline void cntdwn(Run& run, int32_t i) {
  if (i % 10 == 0) show_countdown(run, i);
}
int16_t is386();
// "** Problem size is too big to fit in memory\n", then quit(2).
[[noreturn]] void too_big(Run& run);

// ---- header phase ----------------------------------------------------------------------------
// parm: the deck's name from the command line, or none; "-" is standard input. A deck that is
// open already (the deck modes open theirs) is taken as it is, under that name.
void doluhdr(Run& run, const char* parm);
// Opens the deck named on the command line, where "-" is standard input, and names it in
// run.deckname ("<stdin>" for standard input); false with the system's reason in
// platform::last_error().
bool open_command_line_deck(Run& run, const std::string& name);
// Rewrites the main header, now that the phases have counted what it holds, and commits the
// model file.
void redohdr(ModelSink& sink, const LONG_MAIN_HDR& mhdr, Console& con,
             const std::string& model_name);

// ---- phases -----------------------------------------------------------------------------------
void donodes(Run& run);
void dogroups(Run& run);
void doloads(Run& run);

}  // namespace zemb
