// Decimal text to binary reals, correctly rounded, without locale, inf, nan or hex forms.
#pragma once

namespace zemb {

// Converts the longest prefix of s of the form [sign] digits [. digits] [exponent], where the
// exponent is E or e (also D or d when d_exponent) with an optional sign and digits. At least
// one mantissa digit is needed; nothing convertible gives 0.0 and *stop == s. Magnitudes
// beyond double give an infinity, below it zero or a subnormal, as strtod does.
// *exponent_open tells whether the number ends in an exponent letter and digits without a sign
// between them (so that a sign right behind would still be the exponent's to a reader that
// checks the token character by character).
double scan_real(const char* s, bool d_exponent, const char** stop = nullptr,
                 bool* exponent_open = nullptr);

// The same form (E exponents only) rounded once, straight to single precision.
float scan_float(const char* s);

}  // namespace zemb
