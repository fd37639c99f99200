// Placeholder bodies until this compiler is written; they compile nothing.
#include "parser/declaration_compiler.h"

namespace zu32 {

// Each body here returns nullptr or 0, or does nothing. A caller therefore gets no Symbol, an
// assignment type of 0, no declarations and no frame growth from these.
Symbol* DeclarationCompiler::DeclareIntegers(bool) { return nullptr; }

Symbol* DeclarationCompiler::DeclareStrings(bool) { return nullptr; }

void DeclarationCompiler::DeclareConstants() {}

void DeclarationCompiler::DefineConstant(std::string_view, int32_t) {}

void DeclarationCompiler::DeclareRegister() {}

void DeclarationCompiler::CompileLocalDeclarations() {}

uint32_t DeclarationCompiler::CompileAssignment(bool, Symbol*) { return 0; }

Symbol* DeclarationCompiler::CompileAssignmentStatement() { return nullptr; }

void DeclarationCompiler::GrowLocals(int32_t) {}

}  // namespace zu32
