#include "config/config_section.h"

#include <array>
#include <string>

#include "config/config_area_layout.h"
#include "config/editor_variable_lookup.h"
#include "driver/compilation.h"
#include "driver/format_message.h"
#include "driver/message_codes.h"
#include "parser/expect.h"
#include "parser/operand.h"
#include "source/text.h"
#include "source/token_ids.h"

namespace zu32 {

namespace {

constexpr int kNoDeclarationsBeforeCode = 303;
constexpr int kNotInConfigCode = 319;
constexpr int kOutOfRangeCode = 223;
constexpr int kConstantStringCode = 212;

// Integer variables outside this table are not checked; booleans are
// limited to 0 and 1.
constexpr std::array<ValueRange, kValueRangeCount> kValueRanges = {{
    {"EOFType", 0, 3},
    {"DateFormat", 1, 12},
    {"DisplayBoxed", 0, 2},
    {"EOLType", 0, 3},
    {"KillMax", 0, 1000},
    {"LeftMargin", 0, 32000},
    {"LineDrawType", 1, 7},
    {"MaxHistorySize", 0, 65535},
    {"MaxHistoryPerList", 0, 5000},
    {"MaxRecentFiles", 0, 10000},
    {"CurrHistoryList", 0, 255},
    {"MouseHoldTime", 1, 36},
    {"MsgLevel", 0, 2},
    {"PrintBotMargin", 0, 255},
    {"PrintCopies", 1, 65535},
    {"PrintFirstPage", 0, 65535},
    {"PrintLastPage", 0, 65535},
    {"PrintLeftMargin", 0, 255},
    {"PrintLineSpacing", 1, 256},
    {"PrintLinesPerPage", 0, 255},
    {"PrintRightMargin", 0, 255},
    {"PrintTopMargin", 0, 255},
    {"RightMargin", 0, 32000},
    {"SaveState", 0, 2},
    {"TabType", 0, 3},
    {"TimeFormat", 1, 4},
    {"ParaEndStyle", 0, 1},
    {"FileLocking", 0, 2},
    {"HelpLineDelay", 0, 18},
    {"MouseBlockType", 0, 3},
    {"AutoIndent", 0, 2},
    {"CurrWinBorderType", 1, 8},
    {"InsertCursorSize", 0, 9},
    {"OverwriteCursorSize", 0, 9},
    {"StatusLineFillChar", 0, 255},
    {"TabWidth", 1, 255},
    {"SpecialEffects", 0, 246},
    {"OtherWinBorderType", 1, 8},
    {"WordWrap", 0, 2},
    {"Transparency", 0, 80},
}};

constexpr ValueRange kBooleanRange = {"", 0, 1};

// The words MouseBlockType accepts, and the value each stands for; the
// slot receives the word's place in this list.
constexpr std::array<std::string_view, 4> kMouseBlockWords = {"_INCLUSIVE_", "_NON_INCLUSIVE_",
                                                              "_LINE_", "_COLUMN_"};
constexpr std::array<int32_t, 4> kMouseBlockValues = {1, 2, 4, 8};

constexpr uint16_t kRefusedInConfig =
    EditorVariable::kNotInConfig | EditorVariable::kSetByCommand | EditorVariable::kQueryByCommand;

bool IsStartupVideoMode(const EditorVariable& variable) {
  return variable.name == "StartupVideoMode";
}

// The folder the editor finds its keyboard files in is a folder of the
// editor's machine: it gets a backslash whatever this machine uses, but
// never one past the slot.
void AddFinalSeparator(std::string& path, size_t capacity) {
  if (path.empty() || path.back() == '\\' || path.back() == '/') return;
  if (path.size() < capacity) path += '\\';
}

}  // namespace

std::span<const ValueRange, kValueRangeCount> ValueRanges() { return kValueRanges; }

const ValueRange* FindValueRange(const EditorVariable& variable) {
  if (variable.type == EditorVariableType::kBoolean) return &kBooleanRange;
  if (variable.type != EditorVariableType::kInteger) return nullptr;
  for (const ValueRange& range : kValueRanges) {
    if (range.name == variable.name) return &range;
  }
  return nullptr;
}

// config-section = "config" { constant-declaration | directive | assignment } "endconfig"
void ConfigSectionCompiler::CompileSection() {
  Compilation& c = compilation_;
  // Under -c an internal source may keep code before its section; the
  // section then does not make the compiled file a configuration file.
  if (!(c.internal_mode && c.options.config_flag)) {
    present_ = true;
    if (c.code_buffer.code_size() > 0) {
      c.diagnostics.ReportHere("No declarations allowed before configuration",
                               kNoDeclarationsBeforeCode);
    }
  }
  c.compile_context = CompileContext::kConfiguration;
  c.console.ProgressDot();
  c.lexer.NextToken();
  for (;;) {
    switch (c.lexer.id()) {
      case kTokEndconfig:
        c.lexer.NextToken();
        c.symbols.ScopeClose(ScopeId::kLocal);
        return;
      case kTokConstant:
        c.declarations.DeclareConstants();
        break;
      case kTokHash:
        c.preprocessor.DoDirective();
        break;
      case kTokEof:
        // Reported as the variable that is missing; nothing follows.
        LookUpEditorVariable(c);
        return;
      default:
        CompileAssignment();
        break;
    }
  }
}

// assignment = editor-variable "=" value
void ConfigSectionCompiler::CompileAssignment() {
  Compilation& c = compilation_;
  const EditorVariable* variable = LookUpEditorVariable(c);
  if (variable == nullptr) return SkipAssignment();
  bool refused = (variable->access & kRefusedInConfig) != 0 && !IsStartupVideoMode(*variable);
  if (refused) {
    c.diagnostics.ReportHere("Option may not be set within Config/EndConfig", kNotInConfigCode);
  }
  c.lexer.NextToken();
  ExpectPunctuation(c, kTokEquals);
  // A refused variable's value is still read, but lands nowhere.
  bool store = !refused && variable->HasSlot();
  if (IsStartupVideoMode(*variable)) {
    CompileStartupVideoMode();
  } else if (variable->type == EditorVariableType::kString) {
    CompileStringValue(*variable, store);
  } else {
    CompileIntegerValue(*variable, store);
  }
}

// After an unknown name: the name, and "=" and its value when they follow.
void ConfigSectionCompiler::SkipAssignment() {
  Compilation& c = compilation_;
  c.lexer.NextToken();
  if (c.lexer.id() != kTokEquals) return;
  c.lexer.NextToken();
  const int mark = c.code_buffer.code_size();
  Operand operand;
  c.expressions.CompileExpression(operand);
  ReleaseOperandText(operand);
  c.code_buffer.Rewind(mark);
}

void ConfigSectionCompiler::CompileStartupVideoMode() {
  int32_t value = 0;
  if (!CompileConstantInteger(value)) return;
  auto bits = static_cast<uint32_t>(value);
  compilation_.config_area.set_integer_slot(kStartupVideoModeHighSlot,
                                            static_cast<uint16_t>(bits >> 16));
  compilation_.config_area.set_integer_slot(kStartupVideoModeLowSlot, static_cast<uint16_t>(bits));
}

void ConfigSectionCompiler::CompileIntegerValue(const EditorVariable& variable, bool store) {
  const SourcePosition start = compilation_.lexer.token().position;
  int32_t value = 0;
  bool valid = variable.name == "MouseBlockType" ? CompileMouseBlockType(value)
                                                 : CompileConstantInteger(value);
  if (!valid) return;
  CheckRange(variable, value, start);
  if (store) {
    compilation_.config_area.set_integer_slot(variable.location, static_cast<uint16_t>(value));
  }
}

// A constant integer expression whose code is removed again; false after
// its report.
bool ConfigSectionCompiler::CompileConstantInteger(int32_t& value) {
  Compilation& c = compilation_;
  const SourcePosition start = c.lexer.token().position;
  const int mark = c.code_buffer.code_size();
  Operand operand;
  c.expressions.CompileExpression(operand);
  ReleaseOperandText(operand);
  c.code_buffer.Rewind(mark);
  // A constant character (chr(n)) stands for its code; a string has no
  // number to store.
  if (!operand.IsIntegerClass() && !operand.IsChar()) {
    c.diagnostics.ReportAt("numeric expression expected", start, kExpectedCode);
    return false;
  }
  if (!operand.is_const) {
    c.diagnostics.ReportAt("constant expression expected", start, kConstantExpectedCode);
    return false;
  }
  value = operand.value;
  return true;
}

// mouse-block-type = ("_INCLUSIVE_" | "_NON_INCLUSIVE_" | "_LINE_" | "_COLUMN_") ...
bool ConfigSectionCompiler::CompileMouseBlockType(int32_t& value) {
  Compilation& c = compilation_;
  const std::string& word = c.lexer.token().text;
  bool known = false;
  for (std::string_view name : kMouseBlockWords) known = known || EqualIgnoringCase(word, name);
  if (!known) {
    c.diagnostics.ReportHere("Unrecognized value for MouseBlockType", kNotInConfigCode);
    return false;
  }
  const SourcePosition start = c.lexer.token().position;
  if (!CompileConstantInteger(value)) return false;
  for (size_t i = 0; i < kMouseBlockValues.size(); ++i) {
    if (value == kMouseBlockValues[i]) {
      value = static_cast<int32_t>(i);
      return true;
    }
  }
  c.diagnostics.ReportAt("Unrecognized value for MouseBlockType", start, kNotInConfigCode);
  return false;
}

// The whole 32-bit value is compared; the slot keeps only its low half.
void ConfigSectionCompiler::CheckRange(const EditorVariable& variable, int32_t value,
                                       const SourcePosition& at) {
  const ValueRange* range = FindValueRange(variable);
  if (range == nullptr || (value >= range->minimum && value <= range->maximum)) return;
  Compilation& c = compilation_;
  c.diagnostics.ReportAt("Value out of range", at, kOutOfRangeCode);
  c.console.ShowLine(
      FormatMessage("min %ld  max %ld  actual %ld", {range->minimum, range->maximum, value}));
}

void ConfigSectionCompiler::CompileStringValue(const EditorVariable& variable, bool store) {
  Compilation& c = compilation_;
  const SourcePosition start = c.lexer.token().position;
  const int mark = c.code_buffer.code_size();
  Operand operand;
  c.expressions.CompileStringExpression(operand);
  std::string text = operand.is_const ? operand.text : std::string();
  const bool is_const = operand.is_const;
  ReleaseOperandText(operand);
  c.code_buffer.Rewind(mark);
  if (!is_const) {
    c.diagnostics.ReportAt("constant string required", start, kConstantStringCode);
    return;
  }
  // Without a slot there is no capacity to cut the text to.
  if (!store) return;
  ConfigArea& area = c.config_area;
  const size_t slot = variable.location;
  if (text.size() > area.string_capacity(slot)) {
    c.diagnostics.ReportAt("String truncated", start, kStringTruncatedCode);
    text.resize(area.string_capacity(slot));
  }
  if (variable.name == "KbdPath") AddFinalSeparator(text, area.string_capacity(slot));
  if (variable.name == "DefaultExt") {
    for (char& ch : text) ch = LowerChar(ch);
  }
  area.set_string_slot(slot, text);
}

}  // namespace zu32
