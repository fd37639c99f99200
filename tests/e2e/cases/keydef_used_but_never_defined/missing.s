forward keydef Missing
keydef Unused
end

proc Main()
  Enable(Missing)
end
