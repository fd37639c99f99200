// Declarations of integers, strings, constants and register records, at the
// top level and in the local declaration section of a body, and the
// assignment in all its store forms.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "parser/operand.h"
#include "source/token.h"
#include "symbols/symbol.h"

namespace zu32 {

class Compilation;

class DeclarationCompiler {
 public:
  explicit DeclarationCompiler(Compilation& compilation) : compilation_(compilation) {}

  // `integer` ... ; with allow_proc an `integer proc` is handed to the
  // procedure compiler. Returns the last Symbol declared.
  Symbol* DeclareIntegers(bool allow_proc);
  Symbol* DeclareStrings(bool allow_proc);
  void DeclareConstants();
  // One `#define name value` pair; the current token is the name.
  void DefineConstant();
  void DeclareRegister();
  void CompileLocalDeclarations();
  // [index] = expression, and the store; returns the right side's type.
  uint32_t CompileAssignment(bool indexed_allowed, Symbol* target);
  Symbol* CompileAssignmentStatement();
  // The assignment statement whose variable, named by the current token,
  // the caller has already found (a variable other than a register).
  void CompileAssignmentTo(Symbol& target);
  void GrowLocals(int32_t bytes);

  // Set while a `binary` or `dll` block is compiled: its declarations count
  // as used.
  bool in_block = false;

  // Seam to the procedure compiler, which owns `integer proc` and
  // `string proc` (called with the return type). Unset, neither is compiled.
  std::function<void(uint32_t return_type)> compile_procedure;

 private:
  // CompileAssignment's work, inline in assignment.cpp, its only user, for
  // the assignment statements.
  inline uint32_t CompileAssignmentInline(bool indexed_allowed, Symbol* target);
  bool DeclaresGlobals() const;
  SymbolScope& ConstantScope() const;
  Symbol* CreateFromToken(bool global);
  Symbol* DeclareConstantName();
  int32_t CompileConstantValue();
  void DeclareInteger(Symbol& symbol, bool global);
  void DeclareInternalInteger(Symbol& symbol, bool global);
  void CompileIntegerInitialiser(Symbol& symbol, bool global);
  void CompileArrayList(Symbol& symbol);
  void WriteArrayElement(Symbol& symbol, int32_t index, int32_t value);
  void DeclareLocalString(Symbol& symbol);
  void DeclareGlobalString(Symbol& symbol);
  void AppendZeros(int count);
  void WriteLong(int32_t offset, int32_t value);
  void CompileSliceIndex();
  void CompileElementAddress(const Symbol& target);
  void PushDestination(const Symbol& target, const SourcePosition& at);
  void EmitStore(const Symbol& target, Operand& right, bool slice);

  Compilation& compilation_;
};

}  // namespace zu32
