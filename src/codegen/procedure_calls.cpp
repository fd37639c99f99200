// Calls of QIL procedures, of procedures in `binary` and `dll` blocks, and
// of menus.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "codegen/call_compiler.h"
#include "codegen/call_messages.h"
#include "driver/compilation.h"
#include "driver/format_message.h"
#include "parser/expect.h"

namespace zu32 {

using namespace call_messages;

namespace {

// The capacity of the temporary a string procedure's result lands in.
constexpr int kProcedureResultCapacity = 255;

// A procedure's parameter descriptors as argument kinds and modes. A list
// copied whole from its compiled form starts with the entry {count, 0};
// no parameter is passed by mode 0, so that entry is told apart and dropped.
// A short list is held in place: a call then allocates nothing.
class ParametersOf {
 public:
  explicit ParametersOf(const Symbol& procedure) {
    std::span<const ParameterDescriptor> descriptors = procedure.parameters;
    if (!descriptors.empty() && descriptors[0].mode == 0 &&
        descriptors[0].type == descriptors.size() - 1) {
      descriptors = descriptors.subspan(1);
    }
    Parameter* out = in_place_.data();
    if (descriptors.size() > in_place_.size()) {
      spilled_.resize(descriptors.size());
      out = spilled_.data();
    }
    list_ = {out, descriptors.size()};
    for (const ParameterDescriptor& descriptor : descriptors) {
      *out++ = {descriptor.type, descriptor.mode};
    }
  }
  ParametersOf(const ParametersOf&) = delete;
  ParametersOf& operator=(const ParametersOf&) = delete;

  operator std::span<const Parameter>() const { return list_; }  // NOLINT

 private:
  std::array<Parameter, 8> in_place_;
  std::vector<Parameter> spilled_;
  std::span<const Parameter> list_;
};

}  // namespace

uint32_t CallCompiler::CallProcedure(Symbol* symbol) {
  CodeBuffer& code = compilation_.code_buffer;
  const Token& token = compilation_.lexer.token();
  std::string name = token.text;
  SourcePosition position = token.position;
  Advance();
  ExpectPunctuation(compilation_, kTokLeftParen);
  bool string_result = (symbol->type & kBaseTypeBits) == kTypeString;
  if (string_result) {
    compilation_.expressions.ReserveTemporary(kProcedureResultCapacity);
    code.EmitPush();
  }

  if (symbol->kind == SymbolKind::kProcedure && symbol->Has(SymbolFlags::kBlockProcedure)) {
    code.EmitOpcode(Opcode::BEGINBIN);
    CompileArguments("", 0, ParametersOf(*symbol));
    code.EmitOpcode(Opcode::CALLBIN);
    code.EmitWordInRange(symbol->offset);
  } else if (symbol->kind == SymbolKind::kProcedure) {
    CompileArguments("", 0, ParametersOf(*symbol));
    code.EmitOpcode(Opcode::CALL);
    ReferenceSymbol(*symbol);
  } else if (symbol->kind == SymbolKind::kMenu) {
    if (At(kTokRightParen)) {
      code.EmitOpcode(Opcode::MENU);
    } else {
      Operand title;
      compilation_.expressions.CompileStringExpression(title);
      code.EmitOpcode(Opcode::MENUSTR);
    }
    ReferenceSymbol(*symbol);
  } else {
    compilation_.diagnostics.ReportAt(FormatMessage(kProcedureNotFound, {name}), position,
                                      kProcedureNotFoundCode);
  }

  ExpectPunctuation(compilation_, kTokRightParen);
  if (string_result) code.EmitStoreString(kProcedureResultCapacity);
  return symbol->type;
}

void CallCompiler::ReferenceSymbol(Symbol& symbol) {
  // The first reference to a Symbol not yet defined gives it its pending id.
  if (!symbol.Has(SymbolFlags::kDefined)) {
    symbol.offset = compilation_.fixups.AddReference(symbol.offset);
  }
  compilation_.code_buffer.EmitWordInRange(symbol.offset);
}

}  // namespace zu32
