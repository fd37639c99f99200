#warn "check this" proc Main()
  Message("Hello, world")
end
