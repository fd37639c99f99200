proc Main()
end
  #if 0
proc Skipped()
