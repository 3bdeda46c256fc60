// The header phase: opening both files, the title and master control card, the main header
// and its rewrite once the other phases have counted what it holds.
#include <cstring>

#include "input/deck.h"
#include "input/forstuff.h"
#include "platform/platform.h"
#include "zemb.h"

namespace zemb {

namespace {

struct MasterCard {
  int32_t numnp = 0, ngroup = 0, ll = 0, nf = 0, igeo = 0, ndyn = 0, modex = 0, nad = 0, keqb = 0,
          n10s = 0, idef = 0, igst = 0, iest = 0, iwt = 0, minb = 0, iplt = 0, nsrc = 0;
  double grav = 0.0;
};

// The empty answer at the prompt ends the run as it always has, but not as a success once a
// deck name has failed: the deck that was meant was not translated.
[[noreturn]] void end_at_empty_answer(Run& run, bool after_failed_open) {
  try {
    quit(run, 1);
  } catch (const RunEnd&) {
    if (after_failed_open) throw RunEnd{1};
    throw;
  }
  __builtin_unreachable();
}

// A model named after the deck would have no name of its own (standard input), or would be
// made among the devices or processes' files (/dev/stdin.lst, /dev/fd/63.lst): without
// --output the run stops before it writes anything.
void refuse_unnamed_model(Run& run, bool standard_input) {
  if (!run.config.model_name.empty() || !run.diag.writes_files()) return;
  if (!standard_input && !platform::in_device_tree(run.fname)) return;
  run.con.printf("\a\a   No output file name for input [%s]: use --output\n", run.fname.c_str());
  note_err(run, standard_input
                    ? "the deck '-' is standard input: name the model file with --output MODEL"
                    : "the deck '" + run.fname +
                          "' is under /dev or /proc, where its model file would be made: name "
                          "the model file with --output MODEL");
  fail(run);
}

// Asks for the deck until one opens; an empty answer ends the run, and so does the end of
// the console input (a script whose deck is missing must fail).
void open_deck(Run& run, const char* parm) {
  bool failed_open = false;
  for (;;) {
    const bool from_command_line = parm != nullptr;
    if (parm) {
      run.fname = parm;
      parm = nullptr;
    } else {
      run.con.put("** Please enter TEVRA FEA input file name: ([CR] to quit) >> ");
      run.con.flush();
      std::optional<std::string> line = run.host.read_line ? run.host.read_line() : std::nullopt;
      if (!line) quit(run, 2);
      run.fname = *line;
    }
    if (run.fname.empty()) end_at_empty_answer(run, failed_open);
    // At the prompt "-" is a name as any other: the console is what answers it.
    refuse_unnamed_model(run, from_command_line && run.fname == kStandardInput);
    if (from_command_line ? open_command_line_deck(run, run.fname) : run.fpin.open(run.fname)) {
      if (!from_command_line) run.deckname = run.fname;
      return;
    }
    failed_open = true;
    std::string reason = platform::last_error();
    run.con.printf("\a\a   Input file [%s] does not exist\n", run.fname.c_str());
    note_err(run, "cannot open deck '" + run.fname + "': " + reason);
  }
}

constexpr const char* kMasterNames =
    "NUMNP NELTYP LL NF igeo NDYN modex nad keqb n10s idef igst iest iwt minb iplt nsrc GRAV";

MasterCard read_master(Run& run) {
  MasterCard m;
  if (run.in_long) {
    free_card(run, kMasterNames,
              "%ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %lf", &m.numnp,
              &m.ngroup, &m.ll, &m.nf, &m.igeo, &m.ndyn, &m.modex, &m.nad, &m.keqb, &m.n10s,
              &m.idef, &m.igst, &m.iest, &m.iwt, &m.minb, &m.iplt, &m.nsrc, &m.grav);
  } else {
    name_fields(run, kMasterNames);
    for_fscanf(run, "4I5 I3 I2 4I5 X2 3I1 4I5 F10", &m.numnp, &m.ngroup, &m.ll, &m.nf, &m.igeo,
               &m.ndyn, &m.modex, &m.nad, &m.keqb, &m.n10s, &m.idef, &m.igst, &m.iest, &m.iwt,
               &m.minb, &m.iplt, &m.nsrc, &m.grav);
  }
  return m;
}

// Only the file's own name is cut at its first full stop, never a directory part.
std::string model_name(const std::string& input, int32_t ndyn) {
  size_t file = input.find_last_of(platform::path_separators());
  file = file == std::string::npos ? 0 : file + 1;
  size_t dot = input.find('.', file);
  std::string name = input.substr(0, dot);
  if (ndyn == 10 || ndyn == 11) return name + ".ltt";
  if (ndyn == 40 || ndyn == 41) return name + ".let";
  return name + ".lst";
}

int16_t master_flags(const MasterCard& m) {
  int flags = 0;
  if (m.igeo == 1) flags |= 1;
  if (m.idef == 1) flags |= 4;
  if (m.igst == 1) flags |= 8;
  if (m.iest == 1) flags |= 16;
  if (m.iwt == 1) flags |= 32;
  if (m.iwt == 2) flags |= 64;
  if (m.minb >= 0) flags |= 128;
  return static_cast<int16_t>(flags);
}

// Where NELTYP stands on the master card (0-based): columns 6-10, or the second value of a
// free-format card.
int32_t neltyp_column(const char* master, bool free_format) {
  if (!free_format) return 5;
  auto separator = [](char c) { return c == ' ' || c == ',' || c == '\t'; };
  const char* p = master;
  while (*p && separator(*p)) ++p;
  while (*p && !separator(*p)) ++p;
  while (*p && separator(*p)) ++p;
  return static_cast<int32_t>(p - master);
}

void fill_header(Run& run, const MasterCard& m) {
  LONG_MAIN_HDR& h = run.mhdr;
  h = LONG_MAIN_HDR{};
  if (run.out_long) {
    h.len = 84, h.version = -20, h.ghlen = 32;
  } else {
    h.len = 64, h.version = 20, h.ghlen = 16;
  }
  h.txtlen = static_cast<int32_t>(std::strlen(run.title)) + 1;
  h.nnodes = m.numnp;
  h.ngroups = m.ngroup;
  h.nlcase = m.ndyn == 1 ? 2 : m.ll;
  h.flaux = static_cast<int16_t>(m.ndyn == 1 ? 2 : 0);
  h.dview = 7;
  h.nfreq = static_cast<int16_t>(m.nf);
  h.flags = master_flags(m);
  h.ndyn = static_cast<int16_t>(m.ndyn);
  h.keqb = m.keqb;
  h.grav = static_cast<float>(m.grav);
  h.bcmask = 63;
  h.lchoff = h.len + h.txtlen;
  h.ll = m.ll;
}

void write_header(Run& run) {
  if (run.out_long) {
    wout(run, &run.mhdr, sizeof(LONG_MAIN_HDR));
  } else {
    SHORT_MAIN_HDR s;
    mhdr_long2short(&run.mhdr, &s);
    wout(run, &s, sizeof s);
  }
}

void open_model(Run& run) {
  run.con.printf("** Opening output file [%s] ...\n", run.fname.c_str());
  if (run.fpin.same_file(run.fname)) {
    run.con.put("\a\a   Output file would overwrite the input file\n");
    // Where both names differ (a link, --output, a deck read through standard input), the
    // console line alone does not say which file was meant.
    note_err(run, "model file '" + run.fname + "' is the deck itself; nothing written");
    fail(run);
  }
  if (!run.fpout.open(run.fname)) {
    std::string reason = platform::last_error();
    run.con.put("\a\a   Cannot open output file\n");
    note_err(run, "cannot open model file '" + run.fname + "': " + reason);
    fail(run);
  }
  if (run.config.model_write_limit >= 0) run.fpout.fail_after(run.config.model_write_limit);
}

}  // namespace

bool open_command_line_deck(Run& run, const std::string& name) {
  const bool standard_input = name == kStandardInput;
  run.deckname = standard_input ? "<stdin>" : name;
  return standard_input ? run.fpin.open_standard_input() : run.fpin.open(name);
}

void doluhdr(Run& run, const char* parm) {
  if (run.fpin.is_open() && parm)
    run.fname = parm;
  else
    open_deck(run, parm);
  savetime(run);

  char master[81];
  run.diag.echo_quiet = true;
  for_fscanf(run, "A72", run.title);
  for_fscanf(run, "A80", master);
  run.diag.echo_quiet = false;
  if (std::strchr(master, ',')) run.in_long = run.out_long = 1;
  run.fpin.rewind();
  // Counted from the top again, so that a message about the master card names its line.
  run.inpln = 0;
  name_fields(run, "title");
  for_fscanf(run, "A72", run.title);
  MasterCard m = read_master(run);

  if (m.numnp > 32767 && run.out_long == 0) {
    run.con.printf("\nNumber of nodes %ld inconsistent with short file format\n\n",
                   static_cast<long>(m.numnp));
    diagnose(run, Severity::kError, 0,
             "Number of nodes " + std::to_string(m.numnp) +
                 " inconsistent with short file format; use /l for long records");
    fail(run);
  }
  // The group count goes into the model as it stands, and the run reads no group: a slip that
  // the console does not show.
  if (m.ngroup < 0)
    diagnose(run, Severity::kWarning, neltyp_column(master, run.in_long),
             "Number of element types (NELTYP) " + std::to_string(m.ngroup) +
                 " is negative: no element group is read");
  if (!(m.grav > 1e-10)) m.grav = 386.4;

  run.con.printf("   Number of nodes (NUMNP)          = %5ld\n", static_cast<long>(m.numnp));
  run.con.printf("   Number of element types (NELTYP) = %5ld\n", static_cast<long>(m.ngroup));
  run.con.printf("   Number of load cases (LL)        = %5ld\n", static_cast<long>(m.ll));
  run.con.printf("   Number of frequencies (NF)       = %5ld\n", static_cast<long>(m.nf));
  run.con.printf("   Analysis code (NDYN)             = %5ld\n", static_cast<long>(m.ndyn));
  run.con.printf("   Gravitational constant (GRAV)    = %11.5f\n", m.grav);

  run.fname = run.config.model_name.empty() ? model_name(run.fname, m.ndyn) : run.config.model_name;
  // A check or a listing of the deck writes nothing.
  if (run.diag.writes_files())
    open_model(run);
  else
    run.keeps_nothing = true;

  fill_header(run, m);
  write_header(run);
  wout(run, run.title, static_cast<size_t>(run.mhdr.txtlen));
}

void redohdr(ModelSink& sink, const LONG_MAIN_HDR& mhdr, Console& con,
             const std::string& model_name) {
  bool ok;
  if (sink.out_long) {
    ok = sink.fpout.rewrite(0, &mhdr, sizeof(LONG_MAIN_HDR));
  } else {
    SHORT_MAIN_HDR s;
    mhdr_long2short(&mhdr, &s);
    ok = sink.fpout.rewrite(0, &s, sizeof s);
  }
  if (!ok || !sink.fpout.commit()) sink.cannot_write();
  con.printf("\n** Output file name   = %s\n", model_name.c_str());
}

}  // namespace zemb
