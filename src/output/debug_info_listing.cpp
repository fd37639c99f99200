/*
 * Turns the debugger information, whether it follows a compiled file or stands as a file of its
 * own, back into readable lines. ReadRecords cuts the bytes after the header into length-prefixed
 * text records. SplitRecords sorts those records by kind, using the counts in the first record,
 * and Fields cuts each one into its fixed-width columns. DescribeDebugInfo writes every record as
 * a line, while DebugProcedureEntries gives only the procedure names and starts, which the code
 * listing uses as labels. Both check the header with IsDebugInfo first and return early when no
 * record follows it.
 */
#include "output/debug_info_listing.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "driver/format_message.h"
#include "output/debug_info.h"
#include "output/mac_file.h"

namespace zu32 {

namespace {

// Field widths of the records, in order; the name takes the rest.
constexpr size_t kSummaryFields[] = {4, 4, 4, 4, 4};
constexpr size_t kFileFields[] = {4, 4, 4};
constexpr size_t kProcedureFields[] = {2, 4, 4, 4, 4, 4, 4, 4};
constexpr size_t kVariableFields[] = {2, 8, 4, 4};
constexpr size_t kLineFields[] = {2, 4, 4};
// Column 26 is where the eighth procedure field begins (2 + 6 × 4), the kind column; a procedure
// record holds 2 there, right-aligned in four columns.
constexpr size_t kProcedureKindAt = 26;
constexpr std::string_view kProcedureKind = "   2";

// Each record is one length byte followed by that many characters, read from the end of the header
// to the end of the bytes. A last record cut short by the end keeps only the bytes there are, so a
// damaged tail never reads past the span. For example, a length byte of 3 at offset 50 gives the
// characters at 51 to 53, and the next record starts at 54.
std::vector<std::string> ReadRecords(std::span<const uint8_t> bytes) {
  std::vector<std::string> records;
  size_t at = kDebugHeaderSize;
  while (at < bytes.size()) {
    size_t length = std::min<size_t>(bytes[at], bytes.size() - at - 1);
    records.emplace_back(reinterpret_cast<const char*>(bytes.data()) + at + 1, length);
    at += 1 + length;
  }
  return records;
}

// The record's fields without their padding, the name last.
std::vector<std::string> Fields(std::string_view record, std::span<const size_t> widths) {
  std::vector<std::string> fields;
  size_t at = 0;
  for (size_t width : widths) {
    // Fields are right-aligned in blanks, so only leading blanks are dropped. Widths {2, 4} on " 1
    // 1a" give "1", "1a" and an empty name. A record shorter than its widths gives empty fields
    // rather than failing.
    std::string_view field = record.substr(std::min(at, record.size()), width);
    size_t first = field.find_first_not_of(' ');
    fields.emplace_back(first == std::string_view::npos ? "" : field.substr(first));
    at += width;
  }
  fields.emplace_back(record.substr(std::min(at, record.size())));
  return fields;
}

// A record whose kind column holds the procedure kind; names hold no
// blanks, so no variable record matches.
bool IsProcedureRecord(std::string_view record) {
  return record.size() >= kProcedureKindAt + kProcedureKind.size() &&
         record.substr(kProcedureKindAt, kProcedureKind.size()) == kProcedureKind;
}

// A field's hexadecimal number; none for a field that overflowed ("****")
// or holds anything else.
std::optional<size_t> HexField(const std::string& hex) {
  // Only digits and lowercase letters are read, so an uppercase letter gives none just as the
  // overflow mark does, and so does an empty field from a record cut short.
  if (hex.empty()) return std::nullopt;
  size_t value = 0;
  for (char c : hex) {
    if (c >= '0' && c <= '9') {
      value = value * 16 + static_cast<size_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      value = value * 16 + static_cast<size_t>(c - 'a' + 10);
    } else {
      return std::nullopt;
    }
  }
  return value;
}

// A summary count that cannot be read is taken as 0. A damaged summary then puts every record
// among the procedures and variables instead of failing.
size_t Count(const std::string& hex) { return HexField(hex).value_or(0); }

// The readable style rewrites a stored hex field as HexOffset writes it; the raw style, or a field
// that is not a number, keeps the text as stored.
std::string CodeOffset(const std::string& field, ListingStyle style) {
  std::optional<size_t> value = HexField(field);
  if (style == ListingStyle::kRaw || !value) return field;
  return HexOffset(static_cast<uint32_t>(*value));
}

// The records by kind, each split into its fields. The summary counts the
// files and the lines; the kind column tells the procedures from the
// variables between them.
struct DebugRecords {
  std::vector<std::string> summary;
  std::vector<std::vector<std::string>> files;
  std::vector<std::vector<std::string>> procedures;
  std::vector<std::vector<std::string>> variables;
  std::vector<std::vector<std::string>> lines;
};

// Requires at least one record. The summary's fourth and fifth fields count the lines and the
// files, and each is clamped to the records left, so a count too large for the file still keeps
// every index in range. With 10 records, 3 lines and 2 files, records 1 and 2 are files and 7 to 9
// are lines. Records 3 to 6 are procedures up to the first one without the procedure kind, and
// variables after that.
DebugRecords SplitRecords(const std::vector<std::string>& records) {
  DebugRecords split;
  split.summary = Fields(records[0], kSummaryFields);
  size_t line_count = std::min(Count(split.summary[3]), records.size() - 1);
  size_t file_count = std::min(Count(split.summary[4]), records.size() - 1 - line_count);
  size_t at = 1;
  for (size_t end = at + file_count; at < end; ++at) {
    split.files.push_back(Fields(records[at], kFileFields));
  }
  size_t lines_start = records.size() - line_count;
  // Procedures come before variables, so the first record without the procedure kind ends them; a
  // procedure record that appears after a variable is listed as a variable.
  for (; at < lines_start && IsProcedureRecord(records[at]); ++at) {
    split.procedures.push_back(Fields(records[at], kProcedureFields));
  }
  for (; at < lines_start; ++at) split.variables.push_back(Fields(records[at], kVariableFields));
  for (; at < records.size(); ++at) split.lines.push_back(Fields(records[at], kLineFields));
  return split;
}

}  // namespace

// The byte after the signature and version tells the two apart: a compiled macro file holds its
// kind 0 there, and the debugger information holds kDebugInfoKind.
bool IsDebugInfo(std::span<const uint8_t> bytes) {
  return bytes.size() >= kDebugHeaderSize &&
         std::equal(kMacSignature.begin(), kMacSignature.end(), bytes.begin()) &&
         bytes[kMacSignature.size()] == kDebugInfoKind;
}

// Every number is printed as the hex text stored in its field; only code offsets change in the
// readable style.
std::string DescribeDebugInfo(std::span<const uint8_t> bytes, ListingStyle style) {
  if (!IsDebugInfo(bytes)) return "no debugger information\n";
  std::vector<std::string> records = ReadRecords(bytes);
  if (records.empty()) return "debugger information without records\n";
  DebugRecords split = SplitRecords(records);
  const std::vector<std::string>& summary = split.summary;
  std::string text = FormatMessage(
      "debugger information (hex): %s procedures, %s locals, %s globals, %s lines, %s files\n",
      {summary[0], summary[1], summary[2], summary[3], summary[4]});
  for (const std::vector<std::string>& f : split.files) {
    text += FormatMessage("  file %s: date %s, time %s, %s\n", {f[0], f[1], f[2], f[3]});
  }
  // The kind column, f[7], is left out of the line because every record here holds the procedure
  // kind.
  for (const std::vector<std::string>& f : split.procedures) {
    text += FormatMessage(
        "  procedure %s: file %s, serial %s, code %s to %s, %s variables after %s, type %s\n",
        {f[8], f[0], f[1], CodeOffset(f[2], style), CodeOffset(f[3], style), f[4], f[5], f[6]});
  }
  for (const std::vector<std::string>& f : split.variables) {
    text += FormatMessage("  variable %s: file %s, offset %s, type %s, size %s\n",
                          {f[4], f[0], f[1], f[2], f[3]});
  }
  for (const std::vector<std::string>& f : split.lines) {
    text += FormatMessage("  line %s: file %s, code %s\n", {f[2], f[0], CodeOffset(f[1], style)});
  }
  return text;
}

// Uses the same split as the listing, so the procedures here are the ones DescribeDebugInfo lists;
// f[2] is the code start and f[8] the name.
std::vector<DebugProcedureEntry> DebugProcedureEntries(std::span<const uint8_t> bytes) {
  std::vector<DebugProcedureEntry> entries;
  if (!IsDebugInfo(bytes)) return entries;
  std::vector<std::string> records = ReadRecords(bytes);
  if (records.empty()) return entries;
  for (const std::vector<std::string>& f : SplitRecords(records).procedures) {
    if (std::optional<size_t> start = HexField(f[2])) entries.push_back({f[8], *start});
  }
  return entries;
}

}  // namespace zu32
