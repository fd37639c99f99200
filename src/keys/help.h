// `helpdef` and `datadef` blocks: lines of text packed into the code, for
// help screens and for data that macros hand to editor commands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "keys/definition_facts.h"

namespace zu32 {

class Compilation;

class HelpCompiler {
 public:
  // Help lines are packed with a one-byte length.
  static constexpr size_t kLineLimit = 255;
  static constexpr int32_t kHeightLimit = 255;
  static constexpr int32_t kNoOffset = -1;

  explicit HelpCompiler(Compilation& compilation) : compilation_(compilation) {}

  // The current token is `helpdef` or `datadef`.
  void CompileHelpOrData();

  // Where the packed text of the help topic "KeyAssignments" begins, for
  // the configuration area; kNoOffset without one.
  int32_t key_assignments_text() const { return key_assignments_text_; }
  // In order of compilation.
  const std::vector<DefinitionFacts>& facts() const { return facts_; }

 private:
  void CompileLines(std::vector<std::string>& lines);

  Compilation& compilation_;
  int32_t key_assignments_text_ = kNoOffset;
  std::vector<DefinitionFacts> facts_;
};

}  // namespace zu32
