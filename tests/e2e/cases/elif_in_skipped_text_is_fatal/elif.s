#if 0
proc Main()
end
#elif 1
#endif
