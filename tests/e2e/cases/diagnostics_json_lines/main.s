#message "say 'hi' \  and	go"
#message 'a "quoted" text'
#warn "check this"
#include "broken.inc"
proc Main()
end
