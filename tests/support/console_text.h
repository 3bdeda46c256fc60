// Pieces of the console transcript of a whole run.
#pragma once

#include <cstdio>
#include <string>

#include "support/harness.h"

namespace zemb::test::console {

inline std::string summary(long numnp, long neltyp, long ll, long nf, long ndyn,
                           const char* grav = "  386.40000") {
  char text[512];
  std::snprintf(text, sizeof text,
                "   Number of nodes (NUMNP)          = %5ld\n"
                "   Number of element types (NELTYP) = %5ld\n"
                "   Number of load cases (LL)        = %5ld\n"
                "   Number of frequencies (NF)       = %5ld\n"
                "   Analysis code (NDYN)             = %5ld\n"
                "   Gravitational constant (GRAV)    = %s\n",
                numnp, neltyp, ll, nf, ndyn, grav);
  return text;
}

inline std::string clear_line() {
  return std::string(39, ' ') + "\r";
}

inline std::string start(const std::string& model, const std::string& summary_text) {
  return zemb_banner() + summary_text + "** Opening output file [" + model + "] ...\n";
}

// The nodal phase of a deck of fewer than ten nodes: no countdown.
inline std::string few_nodes() {
  return "** Nodal data input ...\n" + clear_line();
}

inline std::string groups_start() {
  return "** Element data input ...\n\n";
}

// One group summary; `during` is what the material and element phases print in between.
inline std::string group(long type, const char* name, long nele, const std::string& during = "") {
  char text[256];
  std::snprintf(text, sizeof text,
                "   Element type       = %5ld (%s)\n"
                "   Number of elements = %5ld\n",
                type, name, nele);
  return text + during + clear_line() + "\n";
}

inline std::string loads() {
  return "** Reading nodal loads/masses ...\n";
}

inline std::string end(const std::string& model) {
  return "\n** Output file name   = " + model + "\n** Total elapsed time =     0.0000 minutes\n";
}

}  // namespace zemb::test::console
