#warn "check this" proc Main()
  Message("Hello, world")
end
#warning WarnDirective 0
#warn "switched off"
