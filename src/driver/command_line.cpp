#include "driver/command_line.h"

#include "zemb.h"

namespace zemb {

namespace {

// "/srv/x.dat" and "/sys/../x.dat" name files on this system; DOS switches never hold a slash.
bool is_path(const std::string& arg) {
  return arg.size() > 1 && arg[0] == '/' && arg.find('/', 1) != std::string::npos;
}

bool is_switch(const std::string& arg, char letter) {
  if (is_path(arg)) return false;
  char slash[3] = {'/', letter, '\0'}, dash[3] = {'-', letter, '\0'};
  return keycmp(arg.c_str(), slash) || keycmp(arg.c_str(), dash);
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

struct ModeWord {
  DeckMode mode;
  bool all;
};

// The deck modes as long options, and as whole DOS words in any case (-check, /ECHO), which
// would otherwise be /c and a name: only the whole word is the mode, "-chk" still chains.
std::optional<ModeWord> mode_word(const std::string& arg) {
  if (arg == "--check") return ModeWord{DeckMode::kCheck, false};
  if (arg == "--echo") return ModeWord{DeckMode::kEcho, false};
  if (arg == "--echo=all") return ModeWord{DeckMode::kEcho, true};
  if (arg.size() < 2 || (arg[0] != '-' && arg[0] != '/')) return std::nullopt;
  const std::string word = upper(arg.substr(1));
  if (word == "CHECK") return ModeWord{DeckMode::kCheck, false};
  if (word == "ECHO") return ModeWord{DeckMode::kEcho, false};
  if (word == "ECHO=ALL") return ModeWord{DeckMode::kEcho, true};
  return std::nullopt;
}

const char* mode_option(DeckMode mode) {
  return mode == DeckMode::kCheck ? "--check" : "--echo";
}

void take_mode(CommandLine& cl, ModeWord word) {
  if (cl.mode != DeckMode::kTranslate && cl.mode != word.mode)
    cl.error = "--check and --echo are two modes: give one of them";
  cl.mode = word.mode;
  cl.echo_all = cl.echo_all || word.all;
}

void take_output(CommandLine& cl, const std::string& name) {
  if (cl.output) cl.error = "--output given twice: one run writes one model file";
  if (name.empty()) cl.error = "--output needs the model file's name";
  cl.output = name;
}

// What the deck modes make of the switches that only a translation uses.
void settle_deck_mode(CommandLine& cl) {
  const std::string mode = mode_option(cl.mode);
  if (cl.names.empty()) cl.error = mode + " needs a deck";
  if (cl.chains > 0) cl.ignored.push_back("'/c' ignored: " + mode + " writes no model file");
  if (cl.output) cl.ignored.push_back("'--output' ignored: " + mode + " writes no model file");
  cl.chains = 0;
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& argv) {
  CommandLine cl;
  bool names_only = false;
  for (size_t k = 1; k < argv.size(); ++k) {
    const std::string& arg = argv[k];
    if (names_only) {
      cl.names.push_back(arg);
    } else if (arg == "--") {
      names_only = true;
    } else if (arg == "--output") {
      if (k + 1 < argv.size())
        take_output(cl, argv[++k]);
      else
        cl.error = "--output needs the model file's name";
    } else if (arg.rfind("--output=", 0) == 0) {
      take_output(cl, arg.substr(9));
    } else if (std::optional<ModeWord> word = mode_word(arg)) {
      take_mode(cl, *word);
    } else if (is_switch(arg, 'l')) {
      cl.out_long = 1;
    } else if (is_switch(arg, 's')) {
      cl.out_long = 0;
    } else if (is_switch(arg, 'c')) {
      ++cl.chains;
    } else {
      cl.names.push_back(arg);
    }
  }
  if (cl.mode != DeckMode::kTranslate) settle_deck_mode(cl);
  return cl;
}

}  // namespace zemb
