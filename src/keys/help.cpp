/*
 * Compiles `helpdef` and `datadef` blocks into the code buffer. A help block gets a menu header
 * and its title before the packed lines, while a data block gets only the lines. The header is
 * first emitted empty, because its count and width depend on lines not yet read, and it is patched
 * at the block's start once the text is packed. Each block adds a DefinitionFacts entry and a map
 * line whose size covers everything from the header to the last packed byte.
 */
#include "keys/help.h"

#include <algorithm>

#include "codegen/menu_records.h"
#include "driver/compilation.h"
#include "driver/message_codes.h"
#include "keys/menu_options.h"
#include "source/text.h"
#include "source/token_ids.h"

namespace zu32 {

namespace {

constexpr std::string_view kKeyAssignmentsTopic = "KeyAssignments";
constexpr uint32_t kDefinedAndAssigned =
    SymbolFlags::kAssigned | SymbolFlags::kDefined | SymbolFlags::kHasValue;

// Without an explicit height, the header shows all lines up to kHeightLimit: 300 lines give a
// count of 255 and 12 lines a count of 12. Without an explicit width, the longest packed line sets
// it.
MenuHeader HelpHeader(const MenuOptions& options, size_t line_count, size_t longest_line) {
  MenuHeader header;
  if (options.x == 0) header.flags |= MenuFlags::kXZero;
  if (options.y == 0) header.flags |= MenuFlags::kYZero;
  size_t height = options.height != 0 ? static_cast<size_t>(options.height)
                                      : std::min<size_t>(line_count, HelpCompiler::kHeightLimit);
  header.count = static_cast<uint8_t>(height);
  header.width = static_cast<uint8_t>(options.width != 0 ? static_cast<size_t>(options.width)
                                                         : longest_line);
  header.x = static_cast<uint16_t>(options.x);
  header.y = static_cast<uint16_t>(options.y);
  return header;
}

}  // namespace

// help = ("helpdef" name [options] | "datadef" name) {string} "end" [name]
void HelpCompiler::CompileHelpOrData() {
  Lexer& lexer = compilation_.lexer;
  CodeBuffer& code = compilation_.code_buffer;
  bool is_help = lexer.id() == kTokHelpdef;
  compilation_.console.ProgressDot();
  compilation_.compile_context = CompileContext::kHelpOrDataBody;
  lexer.NextToken();
  Symbol* symbol = compilation_.symbols.SymbolDeclare(
      is_help ? SymbolKind::kHelpDef : SymbolKind::kDataDef, SymbolType::kNone);
  std::string name = symbol->name;
  int32_t start = code.code_size();
  symbol->flags |= kDefinedAndAssigned;
  symbol->offset = start;

  MenuOptions options;
  if (is_help) {
    options = CompileMenuOptions(compilation_, MenuBlockKind::kHelp);
    // This placeholder only takes the header's room; PutMenuHeader overwrites it at `start` after
    // the lines are packed.
    EmitMenuHeader(code, MenuHeader{});
    EmitShortText(code, options.title);
    if (EqualIgnoringCase(name, kKeyAssignmentsTopic)) {
      // The offset lies after the header and title, where the packed text begins. A second topic
      // of this name replaces it.
      key_assignments_text_ = code.code_size();
      symbol->flags |= SymbolFlags::kUsed;
    }
  }
  std::vector<std::string> lines;
  CompileLines(lines);
  size_t longest = EmitPackedTextBlock(code, lines);
  if (is_help) PutMenuHeader(code, start, HelpHeader(options, lines.size(), longest));
  compilation_.procedures.ExpectEnd(name);
  int32_t size = code.code_size() - start;
  facts_.push_back({is_help ? DefinitionKind::kHelp : DefinitionKind::kData, name, start, size, 0});
  if (is_help) {
    compilation_.map.HelpDef(name, size);
  } else {
    compilation_.map.DataDef(name, size);
  }
}

void HelpCompiler::CompileLines(std::vector<std::string>& lines) {
  Lexer& lexer = compilation_.lexer;
  while (lexer.id() != kTokEnd && lexer.id() != kTokEof) {
    if (lexer.id() == kTokHash) {
      compilation_.preprocessor.DoDirective();
      continue;
    }
    SourcePosition at = lexer.token().position;
    std::string line;
    compilation_.expressions.CompileConstantStringInto(line);
    if (line.size() > kLineLimit) {
      compilation_.diagnostics.ReportAt("String truncated", at, kStringTruncatedCode);
      line.resize(kLineLimit);
    }
    lines.push_back(std::move(line));
    // A line that took no token is no line; `end` is expected there.
    const SourcePosition& now = lexer.token().position;
    // Without this check, a token that the string compiler does not consume would repeat the loop
    // forever.
    if (now.line == at.line && now.column == at.column && now.file == at.file) break;
  }
}

}  // namespace zu32
