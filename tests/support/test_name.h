// Names of parameterised test cases from their descriptions.
#pragma once

#include <cctype>
#include <string>

namespace zemb::test {

// Letters and digits kept, everything else an underscore: "heat.dat free" -> "heat_dat_free".
inline std::string test_name(const std::string& text) {
  std::string name = text;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

}  // namespace zemb::test
