forward proc Tail()

proc Main()
  Tail()
end
#include "tail.inc"