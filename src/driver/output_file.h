// The names and the opening of the compiled output.
#pragma once

namespace zu32 {

class Compilation;

// OutputName from the source name: ".mac", or ".c" in bind mode, where the
// header name ".h" is made as well.
void ComputeOutputNames(Compilation& compilation);

// Opens OutputName for writing as the output slot, marked to be deleted
// unless its writer finishes it, and announces it. Returns the slot or -1.
int OpenOutputFile(Compilation& compilation);

}  // namespace zu32
