/*
 * Converts a lexer's key-literal text into a key code, falling back to a known integer constant of
 * the same name, and issues the reports for texts that name nothing.
 */
#include "keys/key_literal.h"

#include <string>

#include "driver/compilation.h"
#include "driver/format_message.h"

namespace zu32 {

namespace {

constexpr int kUnknownKeyCode = 213;
constexpr int kKeyNameNoteCode = 5;

std::optional<KeyCode> ConstantNamed(Compilation& compilation, std::string_view text) {
  const Symbol* symbol = compilation.symbols.SymbolFind(text);
  if (symbol == nullptr || symbol->kind != SymbolKind::kVariable ||
      !symbol->Has(SymbolFlags::kKnown) || (symbol->type & SymbolType::kIntegerClass) == 0) {
    return std::nullopt;
  }
  // Only the low 16 bits are kept: a value of 0x12345 gives 0x2345.
  return static_cast<KeyCode>(symbol->value & 0xFFFF);
}

}  // namespace

std::optional<KeyCode> CompileKeyLiteral(Compilation& compilation, std::string_view text,
                                         const SourcePosition& at) {
  ParsedKeyText parsed;
  // A text over kKeyTextLimit is not parsed; it is reported like an unknown key unless a constant
  // has its name.
  if (text.size() <= kKeyTextLimit) {
    parsed = ParseKeyText(text);
  } else {
    parsed.report = true;
  }
  Diagnostics& diagnostics = compilation.diagnostics;
  if (parsed.failed) {
    if (std::optional<KeyCode> constant = ConstantNamed(compilation, text)) return constant;
    // A text with no word at all fails without a report.
    if (!parsed.report) return std::nullopt;
    std::string whole(text);
    if (parsed.had_modifier) {
      diagnostics.ReportAt(
          FormatMessage("unknown key '%s' in <%s>", {std::string(parsed.key_word), whole}), at,
          kUnknownKeyCode);
    } else {
      diagnostics.ReportAt(FormatMessage("unknown key <%s>", {whole}), at, kUnknownKeyCode);
    }
    return std::nullopt;
  }
  // A numeric key that has a name gets a note giving that name.
  if (parsed.numeric) {
    KeyName name = KeyCodeToName(parsed.code);
    if (name.found) {
      diagnostics.ReportAt(
          FormatMessage("OLM name for key <%s> is <%s>", {std::string(text), name.text}), at,
          kKeyNameNoteCode);
    }
  }
  return parsed.code;
}

}  // namespace zu32
