#if 1
proc Main()
end
#else
  not compiled
