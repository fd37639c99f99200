proc Main()
end
#include   "nothere.inc"
