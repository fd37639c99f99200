#if 1
proc Main()
  Message("Hello, world")
end
#include "close.inc"
