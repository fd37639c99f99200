proc Show(integer a)
// Parameters are in the local scope, which is searched first.
#ifdef a
  integer seen
#endif
  seen = a
  while seen > 0
#if 1
    seen = seen - 1
#else
    seen = 0 @
#endif
  endwhile
  case a
    when 1
#include "when.inc"
  endcase
  Message(seen)
end

proc Main()
  Show(2)
end
