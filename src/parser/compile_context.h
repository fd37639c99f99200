// What is being compiled; decides where statement lists end, whether string
// literals are loaded or laid down as data, and which fixup table jumps use.
#pragma once

namespace zu32 {

enum class CompileContext {
  kTopLevel = 0,
  kHelpOrDataBody = 1,
  kConfiguration = 2,
  kProcedure = 3,
  kKeyAssignment = 4,  // key assignments and key definition bodies
  kMenu = 5,
  kCommandMap = 6,
};

// Procedure, key, menu and command map bodies hold code; the other contexts
// lay down data.
constexpr bool IsExecutableContext(CompileContext context) {
  return static_cast<int>(context) > static_cast<int>(CompileContext::kConfiguration);
}

}  // namespace zu32
