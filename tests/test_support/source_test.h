// Whole sources through the compile loop: the code and symbols they leave
// and what they report.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "test_support/snippet_compiler.h"

namespace zu32 {

class SourceTest : public testing::Test {
 protected:
  std::optional<int> Compile(const std::string& source) {
    snippets.fixture.platform.AddFile("program.s", source);
    compilation.reader.OpenSource(0, 0, 0, "program.s");
    return snippets.Run([&] { compilation.procedures.CompileSourceFile(); });
  }
  const Symbol& Global(std::string_view name) const {
    const Symbol* symbol = compilation.symbols.global_scope().Find(name);
    EXPECT_NE(symbol, nullptr) << name;
    return *symbol;
  }
  bool Reported(std::string_view text) const {
    return snippets.AllDiagnostics().find(text) != std::string::npos;
  }
  // "4f 70" for the bytes of `text`.
  static std::string HexOf(std::string_view text) {
    std::string hex;
    for (char c : text) {
      char byte[4];
      std::snprintf(byte, sizeof(byte), "%02x", static_cast<uint8_t>(c));
      hex += (hex.empty() ? "" : " ") + std::string(byte);
    }
    return hex;
  }

  testing_support::SnippetCompiler snippets;
  Compilation& compilation = snippets.compilation;
};

}  // namespace zu32
