#include "parser/nesting_guard.h"

#include "driver/compilation.h"

namespace zu32 {

NestingGuard::NestingGuard(Compilation& compilation, int& depth) : depth_(depth) {
  if (++depth_ == kMaxDepth + 1) {
    compilation.diagnostics.ReportInternal("Nesting too deep");
  }
}

}  // namespace zu32
