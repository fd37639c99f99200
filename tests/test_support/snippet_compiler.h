// Compiles source snippets in-process: the snippet is the main source, its
// first token is read, the code buffer is ready, and symbols can be declared
// beforehand as the declaration compiler would leave them.
#pragma once

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "driver/compilation.h"
#include "test_support/compilation_fixture.h"

namespace zu32::testing_support {

class SnippetCompiler {
 public:
  static constexpr uint32_t kInitialised = 0x1c;

  SnippetCompiler() {
    compilation.code_buffer.Allocate();
    compilation.internal_mode = false;
  }

  // Opens `source` in `context` and reads its first token; the source is
  // a ".si" file while internal mode is on.
  void Open(const std::string& source, CompileContext context = CompileContext::kProcedure) {
    const std::string name = compilation.internal_mode ? "snippet.si" : "snippet.s";
    fixture.platform.AddFile(name, source);
    compilation.reader.OpenSource(0, 0, 0, name);
    compilation.compile_context = context;
    compilation.lexer.NextToken();
  }

  // Non-fatal reports let a test see what follows them.
  void KeepGoingAfterFatal() { compilation.diagnostics.set_report_level(1); }

  Symbol* Global(const std::string& name, uint32_t type, int32_t offset,
                 uint32_t flags = kInitialised, int32_t size = 0) {
    return Variable(ScopeId::kGlobal, name, type, offset, flags, size);
  }
  Symbol* Local(const std::string& name, uint32_t type, int32_t offset,
                uint32_t flags = kInitialised, int32_t size = 0) {
    return Variable(ScopeId::kLocal, name, type, offset, flags, size);
  }
  Symbol* Constant(const std::string& name, int32_t value) {
    Symbol* symbol = Variable(ScopeId::kGlobal, name, 0x12, 0, 0x1f, 0);
    symbol->value = value;
    return symbol;
  }
  Symbol* Array(const std::string& name, int32_t offset, int32_t count, bool global = true) {
    Symbol* symbol =
        Variable(global ? ScopeId::kGlobal : ScopeId::kLocal, name, 0xE12, offset, kInitialised, 4);
    symbol->elem_count = count;
    return symbol;
  }

  // Runs `step`; the exit code when a fatal report ended the run.
  std::optional<int> Run(const std::function<void()>& step) { return fixture.RunUntilExit(step); }

  // Compiles one expression from the current token.
  Operand Expression() {
    Operand operand;
    Run([&] { compilation.expressions.CompileExpression(operand); });
    return operand;
  }

  // "a7 2c 01" for the bytes from `from` on.
  // Up to `to` when given.
  std::string Hex(int from = 0, int to = -1) const {
    std::string text;
    const auto bytes = compilation.code_buffer.bytes();
    size_t end = to < 0 ? bytes.size() : std::min(bytes.size(), static_cast<size_t>(to));
    for (size_t i = static_cast<size_t>(from); i < end; ++i) {
      char byte[4];
      std::snprintf(byte, sizeof(byte), "%02x", bytes[i]);
      if (!text.empty()) text += ' ';
      text += byte;
    }
    return text;
  }

  // The diagnostic lines printed so far, without "File:" lines.
  std::vector<std::string> Diagnostics() const {
    std::vector<std::string> lines;
    std::string output = fixture.Output();
    size_t start = 0;
    while (start < output.size()) {
      size_t end = output.find('\n', start);
      if (end == std::string::npos) end = output.size();
      std::string line = output.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line.rfind("File:", 0) != 0) lines.push_back(line);
      start = end + 1;
    }
    return lines;
  }
  std::string AllDiagnostics() const {
    std::string text;
    for (const std::string& line : Diagnostics()) text += line + "\n";
    return text;
  }

  const Token& token() const { return compilation.lexer.token(); }
  TemporaryArea& temporaries() { return compilation.expressions.temporaries(); }

  CompilationFixture fixture;
  Compilation& compilation = fixture.compilation;

 private:
  Symbol* Variable(ScopeId scope, const std::string& name, uint32_t type, int32_t offset,
                   uint32_t flags, int32_t size) {
    Symbols& symbols = compilation.symbols;
    const bool global = scope == ScopeId::kGlobal;
    Symbol* symbol = symbols
                         .SymbolCreate(symbols.scope(scope), name, global ? kCreateGlobal : 0,
                                       SourcePosition{0, 1, 1})
                         .symbol;
    symbol->kind = SymbolKind::kVariable;
    symbol->type = type;
    symbol->offset = offset;
    symbol->flags = flags;
    symbol->size = size;
    return symbol;
  }
};

}  // namespace zu32::testing_support
