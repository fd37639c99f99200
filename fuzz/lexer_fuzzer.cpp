// Reads each input as a source file and pulls every token from it, the way
// the parsers do, over an in-memory host. Faster than a whole compile and
// useful for as long as the parsers do not reach every token kind. The
// first byte picks the lexer's modes (bit 0: errors suppressed, bit 1: loose
// names).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "driver/compilation.h"
#include "driver/exit_request.h"
#include "source/token_ids.h"
#include "test_support/memory_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint8_t modes = size > 0 ? data[0] : 0;
  std::string source =
      size > 1 ? std::string(reinterpret_cast<const char*>(data + 1), size - 1) : "";

  zu32::testing_support::MemoryPlatform platform;
  platform.AddFile("fuzz.s", std::move(source));
  std::istringstream in;
  std::ostringstream out;
  zu32::Compilation compilation(platform, out, in);
  compilation.options.quiet = true;
  zu32::Lexer& lexer = compilation.lexer;
  lexer.set_lex_errors_suppressed((modes & 1) != 0);
  lexer.set_strict_names((modes & 2) == 0);
  try {
    compilation.reader.OpenSource(0, 0, 0, "fuzz.s");
    // Every token consumes input, so the input's length bounds the loop;
    // the guard only turns a lexer that stops moving into a finding.
    for (size_t guard = 0; guard <= 4 * size + 16; ++guard) {
      int id = lexer.NextToken();
      if (id == zu32::kTokEof) return 0;
      if (id == zu32::kTokKeyLiteral) lexer.ReadKeyLiteral();
      if (id == zu32::kTokDollar) lexer.ReadDollarLine();
    }
    __builtin_trap();
  } catch (const zu32::ExitRequest&) {
  }
  return 0;
}
