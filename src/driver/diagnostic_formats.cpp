#include "driver/diagnostic_formats.h"

namespace zu32 {

namespace {

// Diagnostics found before a source is open name the program, as other
// command-line tools do.
constexpr std::string_view kProgramName = "zu32";

constexpr const char* kSeverityNames[] = {"note", "warning", "error"};

constexpr char kHexDigits[] = "0123456789abcdef";

bool HasPosition(const DiagnosticRecord& record) { return record.line > 0; }

bool IsControl(unsigned char byte) { return byte < 0x20 || byte == 0x7f; }

std::string HexByte(unsigned char byte) {
  return {kHexDigits[byte >> 4], kHexDigits[byte & 15]};
}

// The console layout ends some texts with a line end of their own; a
// one-line layout cannot carry it.
std::string_view WithoutLineEnds(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// The length of the well-formed UTF-8 sequence at `at`, or 0.
size_t Utf8SequenceLength(std::string_view bytes, size_t at) {
  unsigned char lead = static_cast<unsigned char>(bytes[at]);
  size_t length = lead >= 0xc2 && lead <= 0xdf   ? 2
                  : lead >= 0xe0 && lead <= 0xef ? 3
                  : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                 : 0;
  if (length == 0 || at + length > bytes.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(bytes[at + i]) & 0xc0) != 0x80) return 0;
  }
  return length;
}

}  // namespace

std::string GnuDiagnosticLine(const DiagnosticRecord& record) {
  std::string line(record.file.empty() ? kProgramName : record.file);
  if (HasPosition(record)) {
    line += ":" + std::to_string(record.line) + ":" + std::to_string(record.column);
  }
  line += ": ";
  line += kSeverityNames[record.severity];
  line += ": ";
  for (char c : WithoutLineEnds(record.text)) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (IsControl(byte)) {
      line += "\\x" + HexByte(byte);
    } else {
      line += c;
    }
  }
  line += " [" + std::to_string(record.shown_code) + "]";
  return line;
}

std::string JsonString(std::string_view bytes) {
  std::string out = "\"";
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(bytes[i]);
    switch (byte) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      default: break;
    }
    if (byte < 0x80 && !IsControl(byte)) {
      out += static_cast<char>(byte);
      continue;
    }
    // UTF-8 passes through; any other byte (sources carry no encoding)
    // stands for the character of that number, so the line stays valid JSON.
    size_t length = byte >= 0x80 ? Utf8SequenceLength(bytes, i) : 0;
    if (length > 0) {
      out.append(bytes.substr(i, length));
      i += length - 1;
    } else {
      out += "\\u00" + HexByte(byte);
    }
  }
  return out + "\"";
}

std::string JsonDiagnosticLine(const DiagnosticRecord& record) {
  std::string line_field = HasPosition(record) ? std::to_string(record.line) : "null";
  std::string column_field = HasPosition(record) ? std::to_string(record.column) : "null";
  return "{\"file\":" + (record.file.empty() ? std::string("null") : JsonString(record.file)) +
         ",\"line\":" + line_field + ",\"column\":" + column_field + ",\"severity\":\"" +
         kSeverityNames[record.severity] + "\",\"code\":" + std::to_string(record.shown_code) +
         ",\"text\":" + JsonString(WithoutLineEnds(record.text)) + "}";
}

}  // namespace zu32
