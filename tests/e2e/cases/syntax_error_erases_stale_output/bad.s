proc Main()
  5
end
