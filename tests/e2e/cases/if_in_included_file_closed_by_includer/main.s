#include "open.inc"
  still skipped @
#endif
proc Main()
  Message("Hello, world")
end
