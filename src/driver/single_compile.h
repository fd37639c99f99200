// One compile in this process, from opening the source to the output files.
#pragma once

namespace zu32 {

class Compilation;

// Compiles SourceName and ends the run through the exit path.
void CompileOneSource(Compilation& compilation);

}  // namespace zu32
