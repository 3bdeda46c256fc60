#include "input/diagnostics.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/platform.h"
#include "zemb.h"

namespace zemb {

namespace {

// Bytes that would upset a terminal are shown as "?", one column each, so that the caret
// still stands under its column.
void append_card(std::string& out, const char* text, int32_t len) {
  for (int32_t k = 0; k < len; ++k) {
    const auto c = static_cast<unsigned char>(text[k]);
    out += (c < 32 && c != '\t') || c == 127 ? '?' : static_cast<char>(c);
  }
  out += '\n';
}

const char* const kNodalNames[] = {"N", "dx", "dy",         "dz", "rx",  "ry",  "rz",   "X",
                                   "Y", "Z",  "(field 11)", "T",  "IIT", "IIP", nullptr};
const char* const kNoNames[] = {nullptr};

}  // namespace

const RecordKind kNodalRecord{"nodal card", kNodalNames};
const RecordKind kElementRecord{"element card", kNoNames};

void write_diagnostic_text(Run& run, std::string_view text) {
  if (run.diag.mode == DeckMode::kTranslate) {
    run.con.flush();
    if (run.host.write_err) {
      run.host.write_err(text);
    } else {
      platform::write_stderr(text);
    }
  } else if (run.host.write_out) {
    run.host.write_out(text);
  } else {
    platform::write_stdout(text);
  }
}

void diagnose(Run& run, Severity severity, int32_t column, std::string_view message) {
  if (severity == Severity::kWarning) {
    std::string key = std::to_string(run.diag.card_at) + ':' + std::to_string(column) + ':';
    key += message;
    if (!run.diag.warned.insert(std::move(key)).second) return;
  }
  (severity == Severity::kError ? run.diag.errors : run.diag.warnings) += 1;
  const bool at_card = run.fpin.is_open() && run.inpln > 0;
  const char* text = run.last_card_free ? run.for_line : run.card;
  const int32_t len = run.last_card_free ? run.for_len : run.card_len;
  if (column > len) column = len;

  std::string block = run.deckname;
  if (at_card) {
    block += ':' + std::to_string(run.inpln);
    if (column >= 0) block += ':' + std::to_string(column + 1);
  }
  block += severity == Severity::kError ? ": error: " : ": warning: ";
  block += message;
  block += '\n';
  if (at_card) {
    append_card(block, text, len);
    if (column >= 0) {
      // Tabs are kept so that the caret lines up however the terminal expands them.
      for (int32_t k = 0; k < column; ++k) block += text[k] == '\t' ? '\t' : ' ';
      block += "^\n";
    }
  }
  write_diagnostic_text(run, block);
}

void diagnose_here(Run& run, Severity severity, std::string_view message) {
  diagnose(run, severity, run.last_card_free ? run.for_ptr : run.card_col, message);
}

std::string real_text(double value) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  std::string s(buf, r.ptr);
  if (s.find_first_of(".eni") == std::string::npos) s += ".0";
  return s;
}

std::string real_text(float value) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  std::string s(buf, r.ptr);
  if (s.find_first_of(".eni") == std::string::npos) s += ".0";
  return s;
}

std::string quoted(std::string_view text) {
  std::string s = "\"";
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32 || c == 127 || c == '"' || c == '\\') {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\x%02X", c);
      s += esc;
    } else {
      s += ch;
    }
  }
  return s + '"';
}

}  // namespace zemb
