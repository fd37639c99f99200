proc Main()
  if 1 > 0
    halt
end
