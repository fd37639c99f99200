// The map file (-m): a line for every compiled item with its code and stack
// bytes, in the order they are compiled, and a summary of the bytes by kind.
// The text is kept until the summary and then written in one piece, so a
// map that exists is always whole.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zu32 {

class Compilation;
struct Symbol;

enum class MapLabel {
  kUnknown,
  kLabel,
  kProc,
  kBinary,
  kPublics,
  kKeyDef,
  kCmdMap,
  kMenu,
  kHelp,
  kData,
  kVariable,
};

enum class MapSummaryRule { kNever, kAlways, kInternalModeOnly };

struct MapLabelRow {
  std::string_view text;  // 9 characters
  MapSummaryRule summary;
};

inline constexpr std::array<MapLabelRow, 11> kMapLabels = {{
    {"Unknown: ", MapSummaryRule::kNever},
    {"Label:   ", MapSummaryRule::kNever},
    {"Proc:    ", MapSummaryRule::kAlways},
    {"Binary:  ", MapSummaryRule::kAlways},
    {"Publics: ", MapSummaryRule::kAlways},
    {"KeyDef:  ", MapSummaryRule::kAlways},
    {"CmdMap:  ", MapSummaryRule::kInternalModeOnly},
    {"Menu:    ", MapSummaryRule::kAlways},
    {"Help:    ", MapSummaryRule::kAlways},
    {"Data:    ", MapSummaryRule::kAlways},
    {"Variable:", MapSummaryRule::kAlways},
}};

// The name field of a line: names from this length on are shortened to
// "..." and their last kMapNameTail characters; shorter ones are padded to
// kMapNameWidth.
inline constexpr size_t kMapLongName = 66;
inline constexpr size_t kMapNameTail = 62;
inline constexpr size_t kMapNameWidth = 32;
inline constexpr size_t kMapNumberWidth = 8;

// One line as the map shows it, CR LF included.
std::string FormatMapLine(MapLabel label, bool is_public, std::string_view name, int32_t code,
                          int32_t stack);

class MapFile {
 public:
  explicit MapFile(Compilation& compilation) : compilation_(compilation) {}

  // Nothing is recorded without -m.
  bool wanted() const;
  void WriteHeading();

  // One function per kind of item, called as each is compiled.
  void Procedure(const Symbol& procedure, int32_t code, int32_t stack);
  void BinaryBlock(std::string_view file_name, int32_t code, int32_t stack);
  void KeyAssignment(int32_t code);
  void KeyDef(std::string_view name, int32_t code);
  void CmdMap(std::string_view name, int32_t code, int32_t stack);
  void Menu(std::string_view name, int32_t code, int32_t stack);
  void MenuTexts(int32_t bytes);
  void HelpDef(std::string_view name, int32_t code);
  void DataDef(std::string_view name, int32_t code);
  void Variables(int32_t bytes);
  void Publics(int32_t block_size);

  // Appends the summary, writes the map and keeps it.
  void WriteSummary();

  const std::string& text() const { return text_; }
  uint16_t total(MapLabel label) const { return totals_[static_cast<size_t>(label)]; }

 private:
  void Line(MapLabel label, bool is_public, std::string_view name, int32_t code, int32_t stack);
  void AddTotal(MapLabel label, int32_t bytes);
  bool InSummary(const MapLabelRow& row) const;

  Compilation& compilation_;
  std::string text_;
  // The running totals are 16 bits wide.
  std::array<uint16_t, kMapLabels.size()> totals_{};
};

}  // namespace zu32
