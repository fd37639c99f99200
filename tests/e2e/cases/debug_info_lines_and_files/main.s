#include "lib.h"
proc Main()
  if Count > 1
    Bump()
  endif
  Count = 3
end
