#warn "check this"
proc Main()
end
