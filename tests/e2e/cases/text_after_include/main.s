#include "greet.inc" proc Main()
  Greet()
  #message "main"
end
