// The two-bar truss of the README's --check and --echo examples: a deck that translates
// without a word on standard error, and into which tests type their slips.
#pragma once

namespace zemb::test {

inline constexpr char kTruss[] =
    "TWO-BAR TRUSS\n"
    "    3    1    1    0  0 0\n"
    "    1  1 1 1 1 1 1     0.0     0.0     0.0  0     0.0  0  0\n"
    "    2  0 0 1 1 1 1   100.0     0.0     0.0  0     0.0\n"
    "    3  1 1 1 1 1 1   100.0   100.0     0.0  0     0.0\n"
    "    1    2    1\n"
    "    1     3.0E7    6.5E-6       0.0       2.0     0.283\n"
    "\n\n\n\n"
    "    1    1    2    1    70.0\n"
    "    2    2    3    1    70.0\n"
    "    2    1     100.0\n"
    "\n"
    "       1.0\n"
    "\n";

}  // namespace zemb::test
