// Compiles call snippets in a procedure body over a few declared names.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "test_support/snippet_compiler.h"

namespace zu32 {

// Flags each declared name gets unless a test passes its own: Global takes them as a default, and
// Local always uses them.
constexpr uint32_t kGivenValue =
    SymbolFlags::kAssigned | SymbolFlags::kDefined | SymbolFlags::kHasValue;

class CallTest : public testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so these nine globals exist at distinct offsets
  // before every test body. They cover variables of three types and each of the other kinds; s
  // also gets a size of 80.
  CallTest() {
    Global("n", SymbolKind::kVariable, SymbolType::kInteger, 0x10);
    Global("s", SymbolKind::kVariable, SymbolType::kString, 0x100).size = 80;
    Global("R", SymbolKind::kVariable, SymbolType::kRegister, 0x20);
    Global("P", SymbolKind::kProcedure, SymbolType::kNone, 0x40);
    Global("M", SymbolKind::kMenu, SymbolType::kInteger, 0x80);
    Global("K", SymbolKind::kKeyDef, SymbolType::kNone, 0x500);
    Global("C", SymbolKind::kCmdMap, SymbolType::kNone, 0x300);
    Global("H", SymbolKind::kHelpDef, SymbolType::kNone, 0x600);
    Global("D", SymbolKind::kDataDef, SymbolType::kNone, 0x700);
  }

  // Creates the name in the chosen scope, asking for a global only when that scope is the global
  // one, then overwrites kind, type, offset and flags. The returned reference lets callers set
  // further fields, as the constructor does with size.
  Symbol& Declare(ScopeId scope_id, std::string_view name, uint32_t kind, uint32_t type,
                  int32_t offset, uint32_t flags) {
    bool global = scope_id == ScopeId::kGlobal;
    Symbol& symbol = *compilation.symbols
                          .SymbolCreate(compilation.symbols.scope(scope_id), name,
                                        global ? kCreateGlobal : 0, SourcePosition{})
                          .symbol;
    symbol.kind = kind;
    symbol.type = type;
    symbol.offset = offset;
    symbol.flags = flags;
    return symbol;
  }
  Symbol& Global(std::string_view name, uint32_t kind, uint32_t type, int32_t offset,
                 uint32_t flags = kGivenValue) {
    return Declare(ScopeId::kGlobal, name, kind, type, offset, flags);
  }
  Symbol& Local(std::string_view name, uint32_t kind, uint32_t type, int32_t offset) {
    return Declare(ScopeId::kLocal, name, kind, type, offset, kGivenValue);
  }
  // A procedure with these {type, mode} descriptors.
  Symbol& Procedure(std::string_view name, int32_t offset, uint32_t flags,
                    std::vector<ParameterDescriptor> parameters, uint32_t type = 0) {
    // Declared in the global scope with the flags given, so a test can declare a procedure with
    // flags other than kGivenValue.
    Symbol& procedure = Global(name, SymbolKind::kProcedure, type, offset, flags);
    procedure.parameters = std::move(parameters);
    return procedure;
  }

  // Opened in a procedure body, in internal mode when the test set it.
  void Read(std::string_view source) { snippet.Open(std::string(source)); }
  std::string EmittedHex(int from = 0) const { return snippet.Hex(from); }
  void KeepGoingAfterFatal() { snippet.KeepGoingAfterFatal(); }

  // Compiles the call of the built-in command named by the current token.
  uint32_t CallNextBuiltin() {
    // The lookup reads internal mode at call time, so a test that switches it must do so before
    // this call.
    const BuiltinCommand* command =
        FindBuiltinCommand(compilation.lexer.token().text, compilation.internal_mode);
    EXPECT_NE(command, nullptr) << compilation.lexer.token().text;
    // EXPECT_NE does not stop the test, so this return keeps a missing command from being
    // dereferenced, and 0 is the result.
    if (command == nullptr) return 0;
    return compilation.calls.CallBuiltin(*command);
  }
  uint32_t CallBuiltin(std::string_view source) {
    Read(source);
    return CallNextBuiltin();
  }
  uint32_t CallProcedure(std::string_view source) {
    Read(source);
    // The procedure must already be declared, for example through Procedure, since the call
    // receives whatever SymbolFind returns for the current token.
    return compilation.calls.CallProcedure(
        compilation.symbols.SymbolFind(compilation.lexer.token().text));
  }

  // Fills the buffer with RETURN bytes up to `size`.
  void FillTo(int size) {
    // Expects size at or above code_size(); for example, at size 10 with 3 bytes already emitted,
    // it appends 7 bytes.
    code.EmitBytes(std::string(static_cast<size_t>(size - code.code_size()), '\x97'));
  }
  std::string Output() const { return fixture.Output(); }

  bool Reported(std::string_view text) const {
    // Matches the text anywhere in the whole output, not only in the last message.
    return fixture.Output().find(text) != std::string::npos;
  }
  int Errors() const { return compilation.diagnostics.error_count(); }

  // Members are initialized in declaration order, so snippet must stay above the references that
  // bind into it.
  testing_support::SnippetCompiler snippet;
  testing_support::CompilationFixture& fixture = snippet.fixture;
  Compilation& compilation = snippet.compilation;
  CodeBuffer& code = compilation.code_buffer;
  Fixups& fixups = compilation.fixups;
};

}  // namespace zu32
