// The config ... endconfig section: assignments of editor variables that
// are evaluated at compile time and written into the configuration area
// image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "config/editor_variables.h"
#include "source/token.h"

namespace zu32 {

class Compilation;

// Compile-time limits of an integer variable in a config section.
struct ValueRange {
  std::string_view name;
  int32_t minimum;  // a signed 16-bit number
  int32_t maximum;  // an unsigned 16-bit number
};

inline constexpr size_t kValueRangeCount = 40;
std::span<const ValueRange, kValueRangeCount> ValueRanges();

// The limits of the variable, or null when it is not checked.
const ValueRange* FindValueRange(const EditorVariable& variable);

class ConfigSectionCompiler {
 public:
  explicit ConfigSectionCompiler(Compilation& compilation) : compilation_(compilation) {}

  // The current token is `config`.
  void CompileSection();

  // A config section was compiled (and counts: not an internal-mode one
  // under -c). The compiled file then begins with the configuration image.
  bool present() const { return present_; }

 private:
  void CompileAssignment();
  void SkipAssignment();
  // `store`: the variable has a slot of its kind and may be configured.
  void CompileIntegerValue(const EditorVariable& variable, bool store);
  void CompileStartupVideoMode();
  void CompileStringValue(const EditorVariable& variable, bool store);
  bool CompileConstantInteger(int32_t& value);
  bool CompileMouseBlockType(int32_t& value);
  void CheckRange(const EditorVariable& variable, int32_t value, const SourcePosition& at);

  Compilation& compilation_;
  bool present_ = false;
};

}  // namespace zu32
