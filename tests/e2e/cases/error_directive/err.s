proc Main()
end
#error "stop here" and the rest is never read
proc Later(
