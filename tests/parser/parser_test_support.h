// The symbols every parser test may name, and the reading of diagnostics.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "test_support/snippet_compiler.h"

namespace zu32 {

// Names parameterised cases by their `name` field.
struct ByName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

// Locals x y a b at -4 -8 -12 -16, a local string s[20] at -40, a global
// integer g at 0x20 and string t[10] at 0x100, the constant seven = 7, a
// `var integer` vi at 8 and a `var string` vs at 12 (capacity slot at 8),
// a string parameter sp at 16, and 64 bytes of declared locals, so the
// first 255-character temporary sits at -(64 + 257) = -321 (0xfebf).
class ParserTest : public testing::Test {
 protected:
  static constexpr int32_t kLocalSize = 64;

  ParserTest() {
    sc.Local("x", 0x12, -4);
    sc.Local("y", 0x12, -8);
    sc.Local("a", 0x12, -12);
    sc.Local("b", 0x12, -16);
    sc.Local("s", 0x28, -40, testing_support::SnippetCompiler::kInitialised, 20);
    sc.Global("g", 0x12, 0x20);
    sc.Global("t", 0x28, 0x100, testing_support::SnippetCompiler::kInitialised, 10);
    sc.Constant("seven", 7);
    sc.Local("vi", 0xC12, 8);
    sc.Local("vs", 0xC28, 12);
    sc.Local("sp", 0x428, 16, testing_support::SnippetCompiler::kInitialised, 255);
    sc.temporaries().local_size = kLocalSize;
  }

  // Compiles one expression; returns the emitted bytes.
  std::string CompileExpression(const std::string& source,
                                CompileContext context = CompileContext::kProcedure) {
    sc.Open(source, context);
    last = sc.Expression();
    return sc.Hex();
  }

  // Whether a diagnostic line shows this number, position and text.
  bool Reported(int shown_number, int line, int column, const std::string& text) const {
    const std::string where = std::to_string(shown_number) + "  (" + std::to_string(line) + "," +
                              std::to_string(column) + ")";
    for (const std::string& printed : sc.Diagnostics()) {
      if (printed.find(where) != std::string::npos && printed.size() >= text.size() &&
          printed.compare(printed.size() - text.size(), text.size(), text) == 0) {
        return true;
      }
    }
    return false;
  }

  testing_support::SnippetCompiler sc;
  Operand last;
};

}  // namespace zu32
