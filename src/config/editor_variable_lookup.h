// Finds the editor variable the current token names, with the reports that
// Set, Query, Toggle and the config section share.
#pragma once

#include "config/editor_variables.h"

namespace zu32 {

class Compilation;

// The variable, or null after "configuration variable expected". A
// variable not used in this version is returned after its warning. The
// token is not skipped.
const EditorVariable* LookUpEditorVariable(Compilation& compilation);

}  // namespace zu32
