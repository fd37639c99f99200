// Letter case folding and case-insensitive comparison. Only the letters A-Z
// and a-z fold; bytes 128-255 never do.
#pragma once

#include <string_view>

namespace zu32 {

constexpr char LowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
constexpr char UpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// The sign tells how b compares with a: upper(b) - upper(a) at the first
// difference (unsigned bytes), a shorter text being the smaller.
constexpr int CompareTextIgnoringCase(std::string_view a, std::string_view b) {
  size_t common = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < common; ++i) {
    int ca = static_cast<unsigned char>(UpperChar(a[i]));
    int cb = static_cast<unsigned char>(UpperChar(b[i]));
    if (ca != cb) return cb - ca;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? 1 : -1;
}

constexpr bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareTextIgnoringCase(a, b) == 0;
}

}  // namespace zu32
