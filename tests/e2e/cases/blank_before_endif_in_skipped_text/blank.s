#if 0
  not compiled @
# endif
#if 1
proc Main()
  Message("Hello, world")
end
#else
  not compiled either @
#	endif
