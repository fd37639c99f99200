string Name[9] = "abc"
integer Total = 10
public proc Alpha()
  Total = 1
end
proc Main()
  Alpha()
end
public proc Omega()
  Total = 2
end
