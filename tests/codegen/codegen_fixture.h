// A compilation with its CodeBuffer allocated, and the emitted bytes as hex.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "test_support/compilation_fixture.h"

namespace zu32 {

// Names parameterised cases by their `name` field.
struct ByCaseName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& case_info) const {
    return case_info.param.name;
  }
};

class CodegenTest : public testing::Test {
 protected:
  CodegenTest() { code.Allocate(); }

  // "a7 2c 01" for the bytes emitted from `from` on.
  std::string EmittedHex(int from = 0) const {
    std::string text;
    for (size_t i = static_cast<size_t>(from); i < code.bytes().size(); ++i) {
      char byte[4];
      std::snprintf(byte, sizeof(byte), "%02x", code.bytes()[i]);
      if (!text.empty()) text += ' ';
      text += byte;
    }
    return text;
  }

  // Fills the buffer with RETURN bytes up to `size`.
  void FillTo(int size) {
    code.EmitBytes(std::string(static_cast<size_t>(size - code.code_size()), '\x97'));
  }

  // Non-fatal reports let a test look at what happens after them.
  void KeepGoingAfterFatal() { compilation.diagnostics.set_report_level(1); }

  testing_support::CompilationFixture fixture;
  Compilation& compilation = fixture.compilation;
  CodeBuffer& code = compilation.code_buffer;
  Fixups& fixups = compilation.fixups;
};

}  // namespace zu32
