// The questions asked when the program is started without arguments.
#pragma once

namespace zu32 {

class Compilation;

// Shows the menu until an answer is chosen. Returns true when the answers
// name a source to compile here; false when the run ends with exit code 0.
bool RunStartMenu(Compilation& compilation);

}  // namespace zu32
