// Declarations of integers, strings, constants and register records, at the
// top level and in the local declaration section of a body, and the
// assignment in all its store forms.
#pragma once

#include <cstdint>
#include <string_view>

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
  // One `#define name value` pair.
  void DefineConstant(std::string_view name, int32_t value);
  void DeclareRegister();
  void CompileLocalDeclarations();
  // [index] = expression, and the store; returns the right side's type.
  uint32_t CompileAssignment(bool indexed_allowed, Symbol* target);
  Symbol* CompileAssignmentStatement();
  void GrowLocals(int32_t bytes);

  // Set while a `binary` or `dll` block is compiled: its declarations count
  // as used.
  bool in_block = false;

 private:
  Compilation& compilation_;
};

}  // namespace zu32
