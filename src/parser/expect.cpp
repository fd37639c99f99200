// Placeholder bodies until the expression compiler is written.
#include "parser/expect.h"

namespace zu32 {

void ExpectPunctuation(Compilation&, int) {}
void ExpectKeyword(Compilation&, int) {}
void ExpectIdentifier(Compilation&, std::string_view) {}
void ExpectToken(Compilation&, int, std::string_view) {}
Symbol* ExpectSymbolOfKind(Compilation&, std::string_view, uint32_t) { return nullptr; }
void ReportExpected(Compilation&, std::string_view) {}

}  // namespace zu32
