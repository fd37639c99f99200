/*
 * Resolves the current token to an editor variable, reporting an error when the name is unknown or
 * hidden, and a warning when it exists but is unused.
 */
#include "config/editor_variable_lookup.h"

#include "driver/compilation.h"
#include "driver/format_message.h"
#include "driver/message_codes.h"

namespace zu32 {

const EditorVariable* LookUpEditorVariable(Compilation& compilation) {
  const EditorVariable* variable =
      FindEditorVariable(compilation.lexer.token().text, compilation.internal_mode);
  if (variable == nullptr) {
    compilation.diagnostics.ReportHere("configuration variable expected", kExpectedCode);
    return nullptr;
  }
  // An unused variable is still returned after its warning, so the caller goes on to read its
  // value.
  if (!variable->IsUsed()) {
    compilation.diagnostics.ReportHere(FormatMessage("'%s' not used in the Win32 version. %s",
                                                     {variable->name, variable->not_used_text}),
                                       kNotUsedCode);
  }
  return variable;
}

}  // namespace zu32
