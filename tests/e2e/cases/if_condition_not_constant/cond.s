integer g
#if g
#error "not constant"
#else
proc Main()
end
#endif
