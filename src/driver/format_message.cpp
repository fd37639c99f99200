/*
 * Builds a message by copying the format text and expanding each '%' directive from a list of
 * number-or-text arguments. FormatMessage reads the optional '-', fill and width of a directive,
 * Convert turns the directive's letter into text, and ArgumentCursor hands out the arguments in
 * order. Padding and the asterisk overflow rule are applied last, to the converted piece.
 */
#include "driver/format_message.h"

#include "source/number_text.h"

namespace zu32 {

namespace {

class ArgumentCursor {
 public:
  ArgumentCursor(const FormatArg* begin, const FormatArg* end) : next_(begin), end_(end) {}

  // A missing argument reads as 0 or the empty text rather than as garbage.
  int32_t Number() { return next_ != end_ ? (next_++)->number() : 0; }
  std::string_view Text() {
    if (next_ == end_) return {};
    const FormatArg& arg = *next_++;
    // A number argument read as text is still consumed and yields empty text; a text argument read
    // as a number yields 0, its unset number.
    if (!arg.is_text()) return {};
    // A text argument is zero-terminated in the original calling convention.
    std::string_view text = arg.text();
    size_t zero = text.find('\0');
    return zero == std::string_view::npos ? text : text.substr(0, zero);
  }

 private:
  const FormatArg* next_;
  const FormatArg* end_;
};

// Converts one directive's letter(s) starting at format[pos]; advances pos.
std::string Convert(std::string_view format, size_t& pos, ArgumentCursor& args) {
  char letter = format[pos++];
  switch (letter) {
    case 'c':
      return std::string(1, static_cast<char>(args.Number() & 0xff));
    case 'f':
      // "%f" with no 's' after it also reads a text argument.
      if (pos < format.size() && format[pos] == 's') ++pos;
      return std::string(args.Text());
    case 's':
      return std::string(args.Text());
    case 'd':
    case 'i':
      return ShortToText(10, args.Number());
    case 'x':
      return ShortToText(16, args.Number());
    case 'l': {
      if (pos >= format.size()) return {};
      char next = format[pos++];
      if (next == 'd' || next == 'i') return NumberToText(10, args.Number());
      if (next == 'x') return NumberToText(16, args.Number());
      // After 'l' an unknown letter is copied alone and the 'l' is dropped, consuming no argument.
      return std::string(1, next);
    }
    default:
      return std::string(1, letter);
  }
}

}  // namespace

std::string FormatMessage(std::string_view format, std::initializer_list<FormatArg> args) {
  ArgumentCursor cursor(args.begin(), args.end());
  std::string out;
  size_t pos = 0;
  while (pos < format.size()) {
    char c = format[pos++];
    if (c != '%') {
      out.push_back(c);
      continue;
    }
    bool left = false;
    if (pos < format.size() && format[pos] == '-') {
      left = true;
      ++pos;
    }
    // The '0' is only peeked here; the width loop then reads it as a leading digit, adding nothing
    // to the width.
    char fill = (pos < format.size() && format[pos] == '0') ? '0' : ' ';
    size_t width = 0;
    while (pos < format.size() && format[pos] >= '0' && format[pos] <= '9') {
      width = width * 10 + static_cast<size_t>(format[pos++] - '0');
    }
    // A '%' or "%5" at the very end of the format produces nothing.
    if (pos >= format.size()) break;
    std::string piece = Convert(format, pos, cursor);
    if (width != 0) {
      // Overflow example: "%3s" with "abcd" gives "***"; "%-5s" with "ab" gives "ab   ".
      if (piece.size() > width) {
        piece.assign(width, '*');
      } else if (left) {
        piece.append(width - piece.size(), fill);
      } else {
        piece.insert(0, width - piece.size(), fill);
      }
    }
    out += piece;
  }
  return out;
}

}  // namespace zu32
