// The compiler's own printf-like formatter. Its width, fill and overflow
// rules are part of the console output, so it is not the C library's.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zu32 {

// One argument: a 32-bit number or a text; each directive consumes one.
class FormatArg {
 public:
  template <std::integral T>
  FormatArg(T number) : number_(static_cast<int32_t>(number)) {}  // NOLINT
  FormatArg(std::string_view text) : text_(text), is_text_(true) {}  // NOLINT
  FormatArg(const char* text) : text_(text), is_text_(true) {}  // NOLINT
  FormatArg(const std::string& text) : text_(text), is_text_(true) {}  // NOLINT

  int32_t number() const { return number_; }
  std::string_view text() const { return text_; }
  bool is_text() const { return is_text_; }

 private:
  int32_t number_ = 0;
  std::string_view text_;
  bool is_text_ = false;
};

// Directives: %[-][0][width] followed by c, s, fs, d, i, x (16-bit), ld, li,
// lx (32-bit); any other letter is copied. A result wider than the width
// becomes width asterisks.
std::string FormatMessage(std::string_view format, std::initializer_list<FormatArg> args = {});

}  // namespace zu32
