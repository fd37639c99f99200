#include "inc.h"
proc Main()
end
