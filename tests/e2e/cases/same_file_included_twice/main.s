#include "note.inc"
#include "note.inc"
proc Main()
  Message("Hello, world")
end
