// Placeholder bodies until this compiler is written; they compile nothing.
#include "codegen/call_compiler.h"

namespace zu32 {

uint32_t CallCompiler::CallBuiltin(const BuiltinCommand&) { return 0; }

uint32_t CallCompiler::CallProcedure(Symbol*) { return 0; }

void CallCompiler::CallByName() {}

void CallCompiler::CompileArguments(std::string_view, int, std::span<const Parameter>) {}

int CallCompiler::CommandNumberOf() { return 0; }

void CallCompiler::CheckTypeClass(const SourcePosition&, uint32_t, uint32_t) {}

}  // namespace zu32
