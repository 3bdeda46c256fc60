/*
 * Formats printf-style console text and hands it whole to console_put.
 */
#include "input/card_input.h"

#include <cstdarg>
#include <cstdio>

namespace zemb {

void CardInput::console_printf(const char* fmt, ...) {
  char small[512];
  va_list ap;
  va_start(ap, fmt);
  const int n = std::vsnprintf(small, sizeof small, fmt, ap);
  va_end(ap);
  if (n < 0) return;
  // n leaves out the terminator, so 511 characters still fit here and 512 take the heap path.
  if (static_cast<size_t>(n) < sizeof small) {
    console_put(std::string_view(small, static_cast<size_t>(n)));
    return;
  }
  std::string text(static_cast<size_t>(n) + 1, '\0');
  va_start(ap, fmt);
  std::vsnprintf(text.data(), text.size(), fmt, ap);
  va_end(ap);
  text.resize(static_cast<size_t>(n));
  console_put(text);
}

}  // namespace zemb
