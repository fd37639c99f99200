#warning DeclaredButNeverUsed 0
proc Quiet()
  integer a
end
// Back on before the end, where the unused procedure is found.
#warning declaredbutneverused 1
proc Main()
  integer b
end
#warning MessageDirective 0
#message "hidden"
#warning MessageDirective 2 - 1
#message "shown"
