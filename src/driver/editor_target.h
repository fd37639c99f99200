// Finding and opening the editor executable that the burn-in changes.
#pragma once

#include <array>

namespace zu32 {

class Compilation;

// Tried in order when no editor was named: the current builds, then three
// older ones.
inline constexpr std::array<const char*, 5> kEditorBaseNames = {"y32", "o32", "y", "o", "e"};

// Opens the editor named by -b/-s or the menu, or the first of
// kEditorBaseNames that exists, with mode letter `mode`. Returns the slot or -1.
int OpenEditorTarget(Compilation& compilation, char mode);

}  // namespace zu32
