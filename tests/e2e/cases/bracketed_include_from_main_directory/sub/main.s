#include ["lib/inner.inc"]
proc Main()
  Message("Hello, world")
end
