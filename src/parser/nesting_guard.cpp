/*
 * Out-of-line report of the nesting guard, kept away from its inline constructor.
 */
#include "parser/nesting_guard.h"

#include "driver/compilation.h"

namespace zu32 {

void NestingGuard::ReportTooDeep(Compilation& compilation) {
  compilation.diagnostics.ReportInternal("Nesting too deep");
}

}  // namespace zu32
