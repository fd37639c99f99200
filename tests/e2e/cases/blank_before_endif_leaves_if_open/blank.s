#if 1
proc Main()
end
# endif
