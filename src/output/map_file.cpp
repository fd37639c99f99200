/*
 * Builds the map text in memory: each item call formats one fixed-width line through FormatMapLine
 * and adds that item's code bytes to a 16-bit running total for its label, while KeyAssignment,
 * MenuTexts and Variables only add to a total and Publics sets one. Every entry point that goes
 * through wanted() does nothing unless the options ask for a map, so without -m text_ stays empty
 * and only those total-only calls change totals_. WriteSummary comes last: it appends a row for
 * each label that the label table admits to the summary, then a grand total, and hands the whole
 * text to the file table in one write.
 */
#include "output/map_file.h"

#include "driver/compilation.h"

namespace zu32 {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Right-aligns the number in kMapNumberWidth columns and never cuts a wider one; for example 123
// becomes five spaces then "123", and -5 becomes six spaces then "-5".
void AppendNumber(std::string& out, int64_t value) {
  std::string digits = std::to_string(value);
  if (digits.size() < kMapNumberWidth) out.append(kMapNumberWidth - digits.size(), ' ');
  out += digits;
}

// A name of 70 characters becomes "..." plus its last 62, which is 65 characters. Names of 32 to
// 65 characters are kept whole and push the numbers to the right, and shorter ones are padded to
// 32.
void AppendName(std::string& out, std::string_view name) {
  if (name.size() >= kMapLongName) {
    out += "...";
    out += name.substr(name.size() - kMapNameTail);
    return;
  }
  out += name;
  if (name.size() < kMapNameWidth) out.append(kMapNameWidth - name.size(), ' ');
}

}  // namespace

std::string FormatMapLine(MapLabel label, bool is_public, std::string_view name, int32_t code,
                          int32_t stack) {
  // Indexes the label table by the enum's value, so the order of MapLabel and kMapLabels must
  // match; each label text is 9 characters wide.
  std::string line(kMapLabels[static_cast<size_t>(label)].text);
  line += is_public ? '*' : ' ';
  AppendName(line, name);
  AppendNumber(line, code);
  AppendNumber(line, stack);
  line += kLineEnd;
  return line;
}

bool MapFile::wanted() const { return compilation_.options.map_wanted; }

void MapFile::WriteHeading() {
  if (!wanted()) return;
  text_ += "Map file of: ";
  text_ += compilation_.names.source_name;
  text_ += "\r\n\r\n";
  // Label 9 + marker 1 + name 32 + number 8 puts a line's code column edge at column 50, so "Code"
  // starting after 47 spaces ends there, and "Stack" ends at 58 with the stack numbers.
  text_.append(47, ' ');
  text_ += "Code   Stack\r\n";
}

void MapFile::Line(MapLabel label, bool is_public, std::string_view name, int32_t code,
                   int32_t stack) {
  if (!wanted()) return;
  text_ += FormatMapLine(label, is_public, name, code, stack);
  // Only the code bytes go into the total; stack bytes appear on the line but are never summed.
  AddTotal(label, code);
}

void MapFile::AddTotal(MapLabel label, int32_t bytes) {
  uint16_t& total = totals_[static_cast<size_t>(label)];
  // The sum wraps at 65536, so a total of 65000 plus 1000 holds 464.
  total = static_cast<uint16_t>(total + bytes);
}

// Marked when this definition says `public` or `protected` (an entry point
// such as Main, which keeps its own place in the publics, too) or when an
// earlier forward declaration made the name public.
void MapFile::Procedure(const Symbol& procedure, int32_t code, int32_t stack) {
  bool is_public = compilation_.symbols.in_public || procedure.Has(SymbolFlags::kPublic);
  Line(MapLabel::kProc, is_public, procedure.name, code, stack);
}

void MapFile::BinaryBlock(std::string_view file_name, int32_t code, int32_t stack) {
  Line(MapLabel::kBinary, false, file_name, code, stack);
}

// A key's code counts with the procedures, without a line of its own.
void MapFile::KeyAssignment(int32_t code) { AddTotal(MapLabel::kProc, code); }

void MapFile::KeyDef(std::string_view name, int32_t code) {
  Line(MapLabel::kKeyDef, false, name, code, 0);
}

void MapFile::CmdMap(std::string_view name, int32_t code, int32_t stack) {
  Line(MapLabel::kCmdMap, false, name, code, stack);
}

void MapFile::Menu(std::string_view name, int32_t code, int32_t stack) {
  Line(MapLabel::kMenu, false, name, code, stack);
}

// Menu texts count toward the Menu total but get no line of their own.
void MapFile::MenuTexts(int32_t bytes) { AddTotal(MapLabel::kMenu, bytes); }

void MapFile::HelpDef(std::string_view name, int32_t code) {
  Line(MapLabel::kHelp, false, name, code, 0);
}

void MapFile::DataDef(std::string_view name, int32_t code) {
  Line(MapLabel::kData, false, name, code, 0);
}

// Variables are only summed; they never produce a line.
void MapFile::Variables(int32_t bytes) { AddTotal(MapLabel::kVariable, bytes); }

void MapFile::Publics(int32_t block_size) {
  // Unlike the other totals, Publics is replaced rather than added to, so only the last call's
  // block size counts.
  totals_[static_cast<size_t>(MapLabel::kPublics)] = static_cast<uint16_t>(block_size);
}

// Unknown and Label rows never reach the summary, and CmdMap reaches it only in internal mode; the
// final false also covers any value outside the enum.
bool MapFile::InSummary(const MapLabelRow& row) const {
  switch (row.summary) {
    case MapSummaryRule::kAlways:
      return true;
    case MapSummaryRule::kInternalModeOnly:
      return compilation_.internal_mode;
    case MapSummaryRule::kNever:
      break;
  }
  return false;
}

void MapFile::WriteSummary() {
  FileTable& files = compilation_.files;
  // Whether the summary is written depends on the map slot being open, not on wanted(); without an
  // open map file nothing is appended.
  if (!files.IsOpen(files.map_slot())) return;
  text_ += kLineEnd;
  text_.append(25, ' ');
  text_ += "*** Summary ***\r\n\r\n";
  int64_t sum = 0;
  for (size_t i = 0; i < kMapLabels.size(); ++i) {
    if (!InSummary(kMapLabels[i])) continue;
    text_ += kMapLabels[i].text;
    // The 9-character label plus 34 spaces puts every number in the same column as the Total
    // row's, whose 5 characters plus 38 spaces also make 43.
    text_.append(34, ' ');
    AppendNumber(text_, totals_[i]);
    text_ += kLineEnd;
    // The grand total is summed in 64 bits from the 16-bit totals, so two totals of 40000 give
    // 80000 here.
    sum += totals_[i];
  }
  text_ += "\r\nTotal";
  text_.append(38, ' ');
  AppendNumber(text_, sum);
  text_ += kLineEnd;
  // Kept only once it is whole and closed; a failed write ends the run and
  // the exit path deletes the file.
  if (files.WriteMapText(text_)) files.CloseFinishedFile(files.map_slot());
}

}  // namespace zu32
